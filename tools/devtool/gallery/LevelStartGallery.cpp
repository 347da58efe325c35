// The gallery's pictures of the dialogs before and around the start of a level.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"

#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "platform/desktop/Runtime.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"

#include <nlohmann/json.hpp>

namespace devtool {
namespace {

using namespace scenes;

constexpr int INFO_SETTLE_FRAMES = 45;

/// The map at the player's level, and the info dialog of a level on it as the server's answer opens it.
void showLevelInfo(pf::Runtime& runtime, int playerLevel, int level)
{
    startToMap(runtime, playerLevel);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    hd::LevelInfoDialog::prepare(false);
    hd::LevelInfoDialog::createAndShow(false, hd::Json{{"id", level}, {"top", nullptr}});
}

const bool registered = [] {
    // A fresh level: no stars yet.
    registerGalleryEntry(
        {"LevelInfoDialog", [](pf::Runtime& runtime) { showLevelInfo(runtime, 2, 2); }, INFO_SETTLE_FRAMES});
    // A level passed with two stars.
    registerGalleryEntry({"LevelInfoDialogStars",
                          [](pf::Runtime& runtime) {
                              hd::Userlevels::setLevels(hd::Json::array({{{"level_id", 3}, {"score", 650}}}));
                              showLevelInfo(runtime, 6, 3);
                          },
                          INFO_SETTLE_FRAMES});
    // The timed level's start over its board: level 21 is a timed level without a board tutorial.
    registerGalleryEntry({"StartLevelOnTime",
                          [](pf::Runtime& runtime) {
                              startLevel(runtime, 21);
                              if (!hd::StartLevelOnTime::onScreenLvOnTime) {
                                  hd::StartLevelOnTime::getInstance()->showDialog();
                              }
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"QuitLevelDialog", [](pf::Runtime& runtime) { startLevel(runtime, 2).pause(true); }, DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace
} // namespace devtool
