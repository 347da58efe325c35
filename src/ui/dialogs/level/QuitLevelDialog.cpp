#include "ui/dialogs/level/QuitLevelDialog.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "modules/Root3d.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "statistics/AnalyticsEvents.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double QUIT_HIDE_TIME = 0.25;

void surrenderTheLevel()
{
    if (BubbleMain* current = BubbleMain::getInstance()) {
        current->surrender();
    }
}
} // namespace

pf::Ref<QuitLevelDialog> QuitLevelDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<QuitLevelDialog>();
    }
    return _instance;
}

QuitLevelDialog::QuitLevelDialog()
{
    Dialog::HIDE_TIME = QUIT_HIDE_TIME;
    setName("QuitLevelDialog");
}

void QuitLevelDialog::show()
{
    onScreenNow = true;
    NoticeDialog::show();
    if (Root3d::exists()) {
        Root3d::instance().addChild(Dialog::layer());
    }
}

void QuitLevelDialog::beforeShow()
{
    setMessage(LangManager::get("quit_level_question"));
}

void QuitLevelDialog::quit()
{
    BubbleMain* session = BubbleMain::getInstance();
    if (_quit || !session) {
        return;
    }
    _quit = true;
    session->leaveChosen();
    const std::shared_ptr<Game>& game = session->gdata();
    AnalyticsEvents::levelExit(game ? game->level : 0);
    // The level is reported as left at once, so that a retry from the dialogs that follow starts a new level only
    // after this one was reported; their closing surrender then only goes back to the map.
    EndGameDialogManager::setEndGameData(game, BubbleMain::END_GAME_SURRENDER, session->isCherryBoomTime);
    EndGameDialogManager::endGameHandler();
    if (game && game->isType(Game::ON_BOSS)) {
        pf::Ref<BossLooseDialog> lost = BossLooseDialog::instance();
        lost->game = game;
        lost->onClose = surrenderTheLevel;
        lost->show();
    } else {
        pf::Ref<RetryLevelDialog> failed = RetryLevelDialog::getInstance();
        failed->level = game ? game->level : 0;
        failed->hardcore = game && game->hardcore;
        failed->onHideComplete = surrenderTheLevel;
        failed->show();
    }
    close();
}

void QuitLevelDialog::onHideCompleteHandler()
{
    pf::Ref<QuitLevelDialog> me = self<QuitLevelDialog>();
    onScreenNow = false;
    NoticeDialog::onHideCompleteHandler();
    // Continue, the back key and Quit all hide it; the level runs on until the chosen end takes it.
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->pause(false);
    }
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
