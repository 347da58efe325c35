#include "ui/dialogs/level/QuitLevelDialog.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "modules/Root3d.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "statistics/AnalyticsEvents.h"
#include "statistics/ZelStatistics.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "utils/LangManager.h"

#include <algorithm>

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

void QuitLevelDialog::initDialog()
{
    Dialog::initDialog();
    if (auto header = child<pf::TextField>("header_text")) {
        header->setText(LangManager::get("want_to_go"));
    }
    if (auto bottom = child<pf::TextField>("bottomText")) {
        bottom->setText(LangManager::get("loss_of_life"));
    }
    if (auto cancel = child<Button>("btnCancel")) {
        cancel->setLabel(LangManager::get("button_quit"));
        cancel->addEventListener(pf::Event::TRIGGERED, this, &QuitLevelDialog::quit);
    }
    if (auto go = child<Button>("btnContinue")) {
        go->setLabel(LangManager::get("button_continue"));
        go->addEventListener(pf::Event::TRIGGERED, this, &QuitLevelDialog::continueLevel);
    }
}

void QuitLevelDialog::show()
{
    onScreenNow = true;
    Dialog::show();
    if (Root3d::exists()) {
        Root3d::instance().addChild(Dialog::layer());
    }
}

void QuitLevelDialog::hide()
{
    Dialog::hide();
    if (_hiding) {
        onScreenNow = false;
    }
}

void QuitLevelDialog::continueLevel()
{
    if (_quit || hiding()) {
        return;
    }
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->pause(false);
    }
    hide();
}

void QuitLevelDialog::quit()
{
    BubbleMain* session = BubbleMain::getInstance();
    if (_quit || !session || hiding()) {
        return;
    }
    _quit = true;
    session->leaveChosen();
    const std::shared_ptr<Game>& game = session->gdata();
    ZelStatistics::trackMission(ZelStatistics::MISSION_ABORTED, game ? game->level : 0);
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
        _next = lost;
    } else {
        pf::Ref<RetryLevelDialog> failed = RetryLevelDialog::getInstance();
        failed->level = game ? game->level : 0;
        failed->hardcore = game && game->hardcore;
        failed->onHideComplete = surrenderTheLevel;
        failed->show();
        _next = failed;
    }
    if (auto cancel = child<Button>("btnCancel")) {
        cancel->removeEventListener(pf::Event::TRIGGERED, this, &QuitLevelDialog::quit);
    }
    if (auto go = child<Button>("btnContinue")) {
        go->removeEventListener(pf::Event::TRIGGERED, this, &QuitLevelDialog::continueLevel);
    }
    hide();
}

void QuitLevelDialog::onHideCompleteHandler()
{
    pf::Ref<QuitLevelDialog> me = self<QuitLevelDialog>();
    onScreenNow = false;
    Dialog::onHideCompleteHandler();
    // Continue, the back key and Quit all hide it; the level runs on until the chosen end takes it.
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->pause(false);
    }
    // The dialog that Quit asked for waits behind this one; the back key pressed meanwhile empties the queue, and
    // then the level leaves without it: its closing was what surrendered the level, already reported as left.
    if (pf::Ref<Dialog> next = std::move(_next);
        next && !next->onScreen() && std::find(queue().begin(), queue().end(), next) == queue().end()) {
        surrenderTheLevel();
    }
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
