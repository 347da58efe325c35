// The dialogs after a level: the results over the map, the last chance over the lost board (bought, from stock and
// on a timed level, and the greyed form of a board without a move) and the failed level.

#include "tools/devtool/Gallery.h"

#include "Display.h"
#include "data/Game.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "platform/desktop/Runtime.h"
#include "tools/devtool/GameGalleryScenes.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/event/GuiEvent.h"

#include <algorithm>
#include <memory>

namespace devtool {

namespace {

using namespace scenes;

constexpr int REVEAL_FRAMES = 40;

void showResults(pf::Runtime& runtime, int level, int score)
{
    startToMap(runtime, level + 1);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    auto game = std::make_shared<hd::Game>(hd::Game::Params{hd::Game::getLevelById(level), {}});
    game->level = level;
    game->scoreTargets = std::array<int, 3>{40, 80, 120};
    game->setScore(score);
    auto results = hd::LevelCompletedResultsDialog::getInstance();
    results->showAtEnd(hd::BubbleMain::END_GAME_WIN, game);
    runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
    results->showStarProgress();
    runtime.advanceFrames(REVEAL_FRAMES);
}

/// Spends the level's moves down to the given number left, as the panel behind an end dialog shows them.
void spendMoves(hd::BubbleMain& session, int movesLeft)
{
    session.gdata()->moves = std::max(0, session.gdata()->maxMoves - movesLeft);
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
}

void lose(pf::Runtime& runtime, int level, int stockedMoves = 0)
{
    hd::BubbleMain& session = startLevel(runtime, level);
    // The start reads the player's boosters anew, so a stock is laid only now.
    if (stockedMoves > 0) {
        hd::UserBooster plus5;
        plus5.booster_id = "1";
        plus5.count = stockedMoves;
        hd::UserBoosters::setList({plus5});
    }
    if (session.gdata()->isType(hd::Game::ON_TIME)) {
        // The timed start comes first; the player starts the clock, and it runs out.
        runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
        hd::StartLevelOnTime::getInstance()->start();
        runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
        session.gdata()->setTimeLeft(0);
    } else {
        spendMoves(session, 0);
    }
    session.checkEndGame();
}

const bool REGISTERED = [] {
    registerGalleryEntry({"LevelCompletedResultsDialog", [](pf::Runtime& runtime) { showResults(runtime, 7, 130); },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"LevelCompletedResultsDialogTwoStars",
                          [](pf::Runtime& runtime) {
                              hd::User::player().setLevel(12);
                              showResults(runtime, 12, 90);
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"LevelFailedLastChanceDialogMobile", [](pf::Runtime& runtime) { lose(runtime, 2); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"LevelFailedLastChanceDialogMobileStock", [](pf::Runtime& runtime) { lose(runtime, 2, 3); },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"LevelFailedLastChanceDialogMobileTime", [](pf::Runtime& runtime) { lose(runtime, 12); },
                          DIALOG_SETTLE_FRAMES});
    // A cherry bomb went off on a level whose board still holds bombs: its own header and the line on the bombs.
    registerGalleryEntry({"LevelFailedLastChanceDialogMobileCherry",
                          [](pf::Runtime& runtime) {
                              hd::BubbleMain& session = startLevel(runtime, 52);
                              spendMoves(session, 6);
                              hd::LevelFailedLastChanceDialog::getInstance()->showResults(
                                  hd::BubbleMain::END_GAME_CHERRY_BOOM, session.gdata());
                          },
                          DIALOG_SETTLE_FRAMES});
    // The greyed form of a board left without a move: only the close button leads on.
    registerGalleryEntry({"LevelFailedLastChanceDialogMobileNoMoves",
                          [](pf::Runtime& runtime) {
                              hd::BubbleMain& session = startLevel(runtime, 2);
                              spendMoves(session, 3);
                              hd::LevelFailedLastChanceDialog::getInstance()->showResults(
                                  hd::BubbleMain::END_GAME_NO_POSSIBLES, session.gdata(), true);
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"RetryLevelDialog",
                          [](pf::Runtime& runtime) {
                              spendMoves(startLevel(runtime, 2), 0);
                              auto failed = hd::RetryLevelDialog::getInstance();
                              failed->level = 2;
                              failed->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace

} // namespace devtool
