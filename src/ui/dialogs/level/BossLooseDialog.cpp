#include "ui/dialogs/level/BossLooseDialog.h"

#include "Display.h"
#include "data/Game.h"
#include "platform/core/EventDispatcher.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double COMPLETE_MS = 200;
constexpr int CURTAIN_FRAMES = 30;
} // namespace

pf::Ref<BossLooseDialog> BossLooseDialog::instance()
{
    if (!_instance) {
        _instance = pf::make<BossLooseDialog>();
    }
    return _instance;
}

BossLooseDialog::BossLooseDialog()
{
    setName("BossLooseDialog");
}

void BossLooseDialog::show()
{
    setMessage(LangManager::get("level_not_complete"));
    NoticeDialog::show();
}

void BossLooseDialog::afterShown()
{
    if (onComplete) {
        after(
            COMPLETE_MS,
            [](NoticeDialog& self) {
                if (std::function<void()> complete = static_cast<BossLooseDialog&>(self).onComplete) {
                    complete();
                }
            },
            false);
    }
    after(STAY_MS, [](NoticeDialog& self) { static_cast<BossLooseDialog&>(self).close(); });
}

void BossLooseDialog::onCloseTriggeredHandler()
{
    NoticeDialog::onCloseTriggeredHandler();
    if (std::function<void()> closing = std::move(onClose)) {
        onClose = nullptr;
        closing();
    }
    LevelLoadingPanel::getInstance().show(
        [] {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        },
        CURTAIN_FRAMES);
}

void BossLooseDialog::onHideCompleteHandler()
{
    pf::Ref<BossLooseDialog> me = self<BossLooseDialog>();
    onComplete = nullptr;
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
