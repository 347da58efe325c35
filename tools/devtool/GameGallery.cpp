// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "modules/Root3dAsset.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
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
/// The map's entry after its 30 frames, and the curtain's slide out.
constexpr int MAP_FRAMES = 200;
/// The pulse and the shine under way, and the avatar grown.
constexpr int MAP_SETTLE_FRAMES = 40;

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

bool mapShown()
{
    return hd::Map::exists() && hd::Map::getInstance()->isInited() && hd::Map::getInstance()->stage() != nullptr &&
           !hd::LevelLoadingPanel::onScreen;
}

/// The map at the player's level, entered from the title as the Play button enters it.
void startToMap(pf::Runtime& runtime, int level)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    // As if the levels file held every level of the locations file.
    const int last = hd::LocationList::getInstance().maxlevel();
    hd::Main::MAX_LVL_AVAILABLE = static_cast<unsigned>(last);
    hd::RecordLinks::maxLevelAvailable = last;
    hd::Main::player().setLevel(level);
    hd::Main::player().setLife(5);
    for (int passed = std::max(1, level - 6); passed < level; ++passed) {
        hd::Userlevels::saveLevelRecord(passed, 2500 * (passed % 4));
    }
    hd::Display::initLayers();
    advanceUntil(runtime, mapShown, MAP_FRAMES, "the map");
}

/// Friends who play, beside the levels around the player's, with the networks' stand-in picture.
void addFriends(const std::vector<std::pair<std::string, int>>& friends)
{
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> ids;
    for (const auto& [id, level] : friends) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = id;
        user->first_name = "Friend " + id;
        user->level = level;
        user->setPhoto("https://example.invalid/stub_50x50.gif");
        all.push_back(user);
        ids.push_back(id);
    }
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(ids);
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
    registerGalleryEntry({"Map", [](pf::Runtime& runtime) { startToMap(runtime, 1); }, MAP_SETTLE_FRAMES});
    registerGalleryEntry({"MapMiddle",
                          [](pf::Runtime& runtime) {
                              addFriends({{"11", 36}, {"12", 38}, {"13", 36}, {"14", 33}});
                              startToMap(runtime, 40);
                          },
                          MAP_SETTLE_FRAMES});
    return true;
}();

} // namespace

} // namespace devtool
