// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/ShopListItems.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/BoosterUnlockedDialog.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"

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

/// The map's first frames, before a level is opened from it.
constexpr int MAP_FRAMES = 32;
/// The level screen's slide-in and the board's opening.
constexpr int LEVEL_FRAMES = 300;

hd::BubbleMain& startLevel(pf::Runtime& runtime, int level)
{
    startToTitle(runtime);
    hd::Display::initLayers();
    runtime.advanceFrames(MAP_FRAMES);
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, level, {}});
    advanceUntil(
        runtime,
        [] {
            const auto& session = hd::Display::getInstance().game();
            return session && session->openToMoves();
        },
        LEVEL_FRAMES, "the level");
    return *hd::Display::getInstance().game();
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
    registerGalleryEntry({"BubbleMain", [](pf::Runtime& runtime) { startLevel(runtime, 2); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"QuitLevelDialog", [](pf::Runtime& runtime) { startLevel(runtime, 2).pause(true); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"LevelFailedLastChanceDialog",
                          [](pf::Runtime& runtime) {
                              hd::BubbleMain& session = startLevel(runtime, 2);
                              session.gdata()->moves = session.gdata()->maxMoves;
                              session.checkEndGame();
                          },
                          DIALOG_SETTLE_FRAMES});
    // The notices that stand for the dialogs around a level's end, over a level.
    const std::pair<const char*, std::function<void()>> notices[] = {
        {"RetryLevelDialog",
         [] {
             hd::RetryLevelDialog::getInstance()->level = 2;
             hd::RetryLevelDialog::getInstance()->show();
         }},
        {"BossLevelFailedLastChanceDialog", [] { hd::BossLevelFailedLastChanceDialog::getInstance()->show(); }},
        {"BossLooseDialog", [] { hd::BossLooseDialog::instance()->show(); }},
        {"LevelCompletedResultsDialog",
         [] { hd::LevelCompletedResultsDialog::getInstance()->showAtEnd(0, hd::BubbleMain::getInstance()->gdata()); }},
        {"BossLevelCompletedResultsDialog",
         [] { hd::BossLevelCompletedResultsDialog::getInstance()->showAtEnd(0, nullptr); }},
        {"LevelCompletedPopup", [] { hd::LevelCompletedPopup::getInstance()->showNormal(); }},
        {"StartLevelOnTime", [] { hd::StartLevelOnTime::getInstance()->showDialog(); }},
        {"BoosterUnlockedDialog",
         [] {
             auto cat = hd::ShopListItems::getInstance().getBoosterById(hd::ShopListItems::BOOST_CAT);
             if (!cat) {
                 cat = std::make_shared<hd::Booster>();
                 cat->setId(std::to_string(hd::ShopListItems::BOOST_CAT));
             }
             hd::BoosterUnlockedDialog::getInstance()->showBooster(cat);
         }},
        {"EpisodeCompletedDialog",
         [] {
             hd::EpisodeCompletedDialog::_location = 1;
             hd::EpisodeCompletedDialog::getInstance()->show();
         }},
    };
    for (const auto& [name, show] : notices) {
        registerGalleryEntry({name,
                              [show](pf::Runtime& runtime) {
                                  startLevel(runtime, 2);
                                  show();
                              },
                              DIALOG_SETTLE_FRAMES});
    }
    return true;
}();

} // namespace

} // namespace devtool
