// The dialogs that end a boss level, each over a level open to moves.
#include "tools/devtool/Gallery.h"
#include "tools/devtool/GameGalleryScenes.h"

#include "Display.h"
#include "data/Game.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/event/GuiEvent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devtool {

namespace {

constexpr int FIRST_BOSS_LEVEL = 10;

/// The first boss level, standing for the boss level of that number, with the given moves left of its limit.
std::shared_ptr<hd::Game> bossLevel(pf::Runtime& runtime, int level, int movesLeft = 0)
{
    hd::BubbleMain& session = scenes::startLevel(runtime, FIRST_BOSS_LEVEL);
    session.gdata()->level = level;
    // The panel behind the dialog shows the moves the player has spent.
    session.gdata()->moves = std::max(0, session.gdata()->maxMoves - movesLeft);
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
    // The dialogs name the level from its record as well.
    if (session.gdata()->currentLevelObj) {
        (*session.gdata()->currentLevelObj)["id"] = std::to_string(level);
    }
    return session.gdata();
}

const bool REGISTERED = [] {
    using Show = std::function<void(pf::Runtime&)>;
    const std::pair<const char*, Show> entries[] = {
        {"BossLevelFailedLastChanceDialog",
         [](pf::Runtime& runtime) {
             bossLevel(runtime, FIRST_BOSS_LEVEL);
             hd::UserBoosters::clear();
             hd::BossLevelFailedLastChanceDialog::getInstance()->show();
         }},
        {"BossLevelFailedLastChanceDialogStock",
         [](pf::Runtime& runtime) {
             bossLevel(runtime, FIRST_BOSS_LEVEL);
             hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"1", "", 4, -1}});
             hd::BossLevelFailedLastChanceDialog::getInstance()->show();
         }},
        {"BossLevelFailedLastChanceDialogStuck",
         [](pf::Runtime& runtime) {
             // The board locked up with moves still left.
             bossLevel(runtime, FIRST_BOSS_LEVEL, 2);
             auto offer = hd::BossLevelFailedLastChanceDialog::getInstance();
             offer->deadBoard = true;
             offer->show();
         }},
        {"BossLooseDialog",
         [](pf::Runtime& runtime) {
             std::shared_ptr<hd::Game> game = bossLevel(runtime, FIRST_BOSS_LEVEL);
             auto lost = hd::BossLooseDialog::instance();
             lost->game = game;
             lost->show();
         }},
        {"BossLevelCompletedResultsDialog",
         [](pf::Runtime& runtime) {
             auto game = bossLevel(runtime, FIRST_BOSS_LEVEL);
             game->setScore(135);
             hd::BossLevelCompletedResultsDialog::getInstance()->showAtEnd(0, game);
         }},
        {"BossLevelCompletedResultsDialogShare",
         [](pf::Runtime& runtime) {
             auto game = bossLevel(runtime, 40);
             game->setScore(212);
             hd::BossLevelCompletedResultsDialog::getInstance()->showAtEnd(0, game);
         }},
    };
    for (const auto& [name, show] : entries) {
        registerGalleryEntry({name, show, scenes::DIALOG_SETTLE_FRAMES});
    }
    return true;
}();

} // namespace

} // namespace devtool
