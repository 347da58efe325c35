// The gallery's pictures of the dialogs before and around the start of a level.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"

#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Quad.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/QuestConditions.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "utils/Dim.h"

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
    hd::LevelInfoDialog::createAndShow(false, hd::LevelAnswer::parse(hd::Json{{"id", level}, {"top", nullptr}}));
}

/// The goal icons in their three forms, one row each, on the dim dialog layer: the number asked for as the level
/// info dialog shows it, the progress or the ready mark of the results form, and the plain form with its own shadow,
/// on the paper colour of the dialogs.
void showGoalForms(pf::Runtime& runtime)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    const pf::Rectangle gui = hd::Dim::guiRect;
    auto dim = pf::make<pf::Quad>(gui.width, gui.height, 0xf3dfb6);
    dim->setPosition(gui.x, gui.y);
    layer->addChild(dim);
    struct PlainRow : hd::QuestConditions {
        IconClass iconClass() const override
        {
            return []() -> pf::Ref<hd::QuestCondition> { return pf::make<hd::QuestCondition>(); };
        }
    };
    // The icons stay on the layer after the rows, which only take them down, are gone.
    auto target = hd::QuestConditionsStat::getConditionsDataList(
        hd::Json{{"ingredientsForCompleteQuest", {{"1", 3}, {"2", 5}, {"700", 4}}}});
    auto results = hd::QuestConditionsStat::getConditionsDataList(
        hd::Json{{"ingredientsForCompleteQuest", {{"4", 15}, {"5", 15}, {"10", 6}}}},
        hd::Json::array({{{"id", 4}, {"count", 15}}, {{"id", 5}, {"count", 9}}, {{"id", 10}, {"count", 2}}}));
    auto plain = hd::QuestConditionsStat::getConditionsDataList(
        hd::Json{{"ingredientsForCompleteQuest", {{"3", 12}, {"8", 7}, {"20", 9}}}});
    constexpr double ROW_STEP = 260;
    const double top = gui.y + (gui.height - 3 * ROW_STEP) / 2;
    auto place = [&](int index) {
        auto holder = pf::make<pf::Sprite>();
        holder->setPosition(gui.x + gui.width / 2 + hd::QuestConditions::GAP / 2, top + ROW_STEP * index);
        layer->addChild(holder);
        return holder;
    };
    hd::QuestConditions::makeTargetConditions(target, *place(0));
    hd::QuestConditions::makeResultsConditions(results, *place(1));
    PlainRow plainRow;
    plainRow.build(plain, *place(2), plainRow.iconClass());
}

const bool registered = [] {
    registerGalleryEntry({"QuestConditions", showGoalForms, INFO_SETTLE_FRAMES});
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
