#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"

#include "data/Game.h"
#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double COMPLETE_MS = 300;
} // namespace

pf::Ref<BossLevelCompletedResultsDialog> BossLevelCompletedResultsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<BossLevelCompletedResultsDialog>();
    }
    return _instance;
}

BossLevelCompletedResultsDialog::BossLevelCompletedResultsDialog()
{
    setName("BossLevelCompletedResultsDialog");
}

void BossLevelCompletedResultsDialog::showAtEnd(int, std::shared_ptr<Game> game)
{
    _game = std::move(game);
    setMessage(LangManager::get("boss_dead"));
    show();
}

void BossLevelCompletedResultsDialog::afterShown()
{
    after(
        COMPLETE_MS,
        [](NoticeDialog& self) {
            if (std::function<void()> complete = static_cast<BossLevelCompletedResultsDialog&>(self)._onComplete) {
                complete();
            }
            static_cast<BossLevelCompletedResultsDialog&>(self).after(
                STAY_MS, [](NoticeDialog& dialog) { static_cast<BossLevelCompletedResultsDialog&>(dialog).close(); });
        },
        false);
}

void BossLevelCompletedResultsDialog::onHideCompleteHandler()
{
    pf::Ref<BossLevelCompletedResultsDialog> me = self<BossLevelCompletedResultsDialog>();
    _onComplete = nullptr;
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
