// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleBackground.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/MegaHarvesterPanel.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace devtool {

namespace {

constexpr int LAUNCHER_FRAMES = 120;
constexpr int TITLE_FRAMES = 600;
/// The launch screen's bar, part way up.
constexpr int LAUNCH_SETTLE_FRAMES = 20;
/// The fade of the launch screen over the title.
constexpr int TITLE_SETTLE_FRAMES = 30;
/// A dialog's drop-in, well before a popup hides itself.
constexpr int DIALOG_SETTLE_FRAMES = 15;

void advanceUntil(pf::Runtime& runtime, const std::function<bool()>& reached, int most, const char* what)
{
    for (int frame = 0; frame < most && !reached(); ++frame) {
        runtime.advanceFrames(1);
    }
    if (!reached()) {
        throw std::runtime_error(std::string("the game did not reach ") + what);
    }
}

bool launcherShown(pf::Runtime& runtime)
{
    return static_cast<bool>(runtime.stage()->getChildByName("HarrowdellLauncher"));
}

void startToTitle(pf::Runtime& runtime)
{
    hd::AppLinks::forgetGame();
    hd::Main::start(runtime);
    advanceUntil(
        runtime,
        [] { return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient(); },
        TITLE_FRAMES, "the title");
}

/// The screen switcher's delay, the panel's slide-in and a moment for the gauge.
constexpr int LEVEL_FRAMES = 30 + 40 + 20;
constexpr int LEVEL_SETTLE_FRAMES = 10;

/// What a level screen shows around the panel. The level session assembles it in the game; the gallery does the same
/// here from the record, so that the panel is seen beside its board.
struct LevelScene {
    std::shared_ptr<hd::Game> game;
    pf::Ref<hd::BubbleField> field;
    pf::Ref<hd::BubbleFieldMask> mask;
    pf::Ref<hd::BubbleBackground> background;
};

LevelScene& levelScene()
{
    static LevelScene scene;
    return scene;
}

/// A level of the levels file as a record of the given type; collected goals are given as kind to count.
void showLevel(pf::Runtime& runtime, int id, std::string_view type, std::vector<std::pair<int, int>> collected,
               int movesMade, int score)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    LevelScene& scene = levelScene();
    scene = {};
    hd::Connection::initFromJSONs();
    // The player has come far enough for the pick and the locust, holds three picks and no locust.
    hd::Main::player().setLevel(7);
    hd::UserBoosters::clear();
    hd::UserBoosters::addBooster("2", 3);
    auto level = std::make_shared<nlohmann::ordered_json>(*hd::Game::getLevelById(id));
    (*level)["type"] = std::string(type);
    // The levels file's targets are not yet on the percent scale of the level score; these are.
    (*level)["scoreTargets"] = nlohmann::ordered_json::array({40, 70, 100});
    scene.game = std::make_shared<hd::Game>(hd::Game::Params{level, {}});
    scene.game->moves = movesMade;
    scene.game->setScore(score);
    for (const auto& [kind, count] : collected) {
        scene.game->updateElement({kind, 0, count});
    }
    hd::GamePanelLinks::reset();
    hd::GamePanelLinks::game = [] { return levelScene().game.get(); };
    hd::BossPanel::score = [] { return levelScene().game->score(); };
    hd::GamePanel::top = {};
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{0, id, {}});
    advanceUntil(
        runtime, [] { return static_cast<bool>(hd::Display::getInstance().game()); }, TITLE_FRAMES, "the level");
    const pf::Ref<hd::BubbleMain>& session = hd::Display::getInstance().game();
    hd::Root3d& root = hd::Root3d::instance();
    scene.mask = pf::make<hd::BubbleFieldMask>(scene.game->tileMap, id);
    root.gameContainer()->addChildAt(scene.mask, root.gameContainer()->getChildIndex(session.get()));
    session->addChildAt(hd::BubbleFieldMask::_fieldBG, 0);
    scene.background = pf::make<hd::BubbleBackground>(scene.game->tileMap);
    scene.background->setPosition(hd::BubbleMain::FIELD_X, hd::BubbleMain::FIELD_Y);
    session->addChild(scene.background);
    scene.field = pf::make<hd::BubbleField>(scene.game);
    scene.field->setPosition(hd::BubbleMain::FIELD_X, hd::BubbleMain::FIELD_Y);
    session->addChild(scene.field);
    hd::Display::getInstance().onResize();
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_SCORE);
    runtime.advanceFrames(LEVEL_FRAMES);
    if (hd::CounterPanel::instance && hd::CounterPanel::instance->bossPanel) {
        hd::CounterPanel::instance->bossPanel->updateBossImage();
    }
}

const bool REGISTERED = [] {
    registerGalleryEntry({"HarrowdellLauncherMobile",
                          [](pf::Runtime& runtime) {
                              hd::AppLinks::forgetGame();
                              hd::Main::start(runtime);
                              advanceUntil(
                                  runtime, [&] { return launcherShown(runtime); }, LAUNCHER_FRAMES,
                                  "the launch screen");
                          },
                          LAUNCH_SETTLE_FRAMES});
    registerGalleryEntry({"MenuPanel", startToTitle, TITLE_SETTLE_FRAMES});
    registerGalleryEntry({"CustomPopup",
                          [](pf::Runtime& runtime) {
                              startToTitle(runtime);
                              runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                              hd::CustomPopup::getInstance()->showMessage(hd::LangManager::get("no_conn_label"));
                          },
                          DIALOG_SETTLE_FRAMES});
    // The level screen of each type: three peppers and five watermelons' worth of goals part collected, a few
    // moves made; on the boss level the boss is a third down.
    registerGalleryEntry({"GamePanel-move",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 4, "move", {{20, 3}, {3, 9}}, 21, 47);
                          },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-time",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 5, "time", {{4, 7}}, 0, 14);
                          },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-ingrid", [](pf::Runtime& runtime) { showLevel(runtime, 6, "ingrid", {}, 3, 0); },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-boss",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 7, "boss", {{4, 8}, {5, 3}}, 6, 30);
                          },
                          LEVEL_SETTLE_FRAMES * 4});
    // Hero mode: the banner halfway through its stay, over the level whose frame has begun to glow.
    registerGalleryEntry({"MegaHarvesterPanelMobile",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 4, "move", {{20, 4}, {3, 15}}, 16, 100);
                              hd::BubbleMain::megaHarvester = true;
                              hd::Display::dispEvent(hd::GuiEvent::UI_UPDATE_DIALOG);
                              runtime.advanceFrames(40);
                              hd::BubbleMain::megaHarvester = false;
                              hd::MegaHarvesterPanel::getInstance()->show();
                          },
                          LEVEL_SETTLE_FRAMES * 2});
    // The closing run a second and a half in, the pieces dropping behind the cook.
    registerGalleryEntry({"CookCollectsVegetables",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 4, "move", {{20, 4}, {3, 15}}, 20, 110);
                              hd::CookCollectsVegetables::getInstance().show();
                          },
                          15 + 45});
    return true;
}();

} // namespace

} // namespace devtool
