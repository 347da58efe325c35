#include "ui/dialogs/level/LevelCompletedResultsDialog.h"

#include "data/Game.h"
#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double BEFORE_STARS_MS = 200;
constexpr double PER_STAR_MS = 250;
constexpr double AFTER_STARS_MS = 250;
} // namespace

pf::Ref<LevelCompletedResultsDialog> LevelCompletedResultsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelCompletedResultsDialog>();
    }
    return _instance;
}

LevelCompletedResultsDialog::LevelCompletedResultsDialog()
{
    setName("LevelCompletedResultsDialog");
}

int LevelCompletedResultsDialog::stars() const
{
    // TODO: the map's star rule, once the map has it.
    if (!_game || !_game->scoreTargets) {
        return 0;
    }
    int count = 0;
    for (int target : *_game->scoreTargets) {
        count += _game->score() >= target ? 1 : 0;
    }
    return count;
}

void LevelCompletedResultsDialog::showAtEnd(int endCode, std::shared_ptr<Game> game)
{
    _endCode = endCode;
    _game = std::move(game);
    setMessage(LangManager::getText("level_complete_score", _game ? _game->score() : 0));
    show();
}

void LevelCompletedResultsDialog::afterShown()
{
    isOnScreen = true;
    const double wait = BEFORE_STARS_MS + PER_STAR_MS * stars() + AFTER_STARS_MS;
    after(
        wait,
        [](NoticeDialog& self) {
            if (std::function<void()> complete = static_cast<LevelCompletedResultsDialog&>(self).onComplete) {
                complete();
            }
            static_cast<LevelCompletedResultsDialog&>(self).after(
                STAY_MS, [](NoticeDialog& dialog) { static_cast<LevelCompletedResultsDialog&>(dialog).close(); });
        },
        false);
}

void LevelCompletedResultsDialog::onHideCompleteHandler()
{
    pf::Ref<LevelCompletedResultsDialog> me = self<LevelCompletedResultsDialog>();
    onComplete = nullptr;
    isOnScreen = false;
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
