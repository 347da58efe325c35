// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"

#include <algorithm>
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
/// The map is built 30 frames after Play, behind the curtain.
constexpr int MAP_FRAMES = 300;
/// The curtain's slide out and a second of the lives clock.
constexpr int MAP_SETTLE_FRAMES = 60;
constexpr int WAIT_SECONDS = 1207;
constexpr int GALLERY_GOLD = 1250;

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

void startToMap(pf::Runtime& runtime)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    hd::Display::initLayers();
    advanceUntil(
        runtime, [] { return static_cast<bool>(hd::MainPanel::instance()); }, MAP_FRAMES, "the map panel");
}

/// A player with lives to wait for, a little gold and mail, so that every counter of the panel shows.
void waitingPlayer()
{
    hd::User& player = hd::User::player();
    player.setLife(3);
    player.setTimeLeftForNewLife(WAIT_SECONDS);
    player.setCoins(GALLERY_GOLD);
    hd::Display::dispEvent(hd::GuiEvent::UI_UPDATE_USER);
}

pf::Ref<hd::SocApiUser> galleryFriend(const std::string& id, const std::string& name, int level, int score)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = name;
    user->last_name = "";
    user->level = level;
    user->total_score = score;
    // The built-in friend picture stands in for a network's photo.
    user->setPhoto("https://avatars.invalid/stub_50x50.gif");
    return user;
}

/// Friends who play, two of them stuck, and friends who do not play.
void galleryFriends()
{
    const std::vector<pf::Ref<hd::SocApiUser>> friends = {
        galleryFriend("11", "Маша", 14, 900), galleryFriend("12", "Петя", 9, 500), galleryFriend("13", "Оля", 22, 1500),
        galleryFriend("14", "Дима", 5, 120),  galleryFriend("21", "Света", -1, 0), galleryFriend("22", "Коля", -1, 0),
        galleryFriend("23", "Аня", -1, 0),
    };
    friends[1]->jammed = true;
    friends[3]->jammed = true;
    friends[2]->vip = true;
    hd::FriendsAllList::setAllFriends(friends);
    hd::FriendsAppList::setAppFriends({"11", "12", "13", "14"});
    hd::BottomPanel::resetFriendsDp();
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
    registerGalleryEntry({"SettingsPanelMobile",
                          [](pf::Runtime& runtime) {
                              startToTitle(runtime);
                              runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                              hd::Main::settingsPanelInstance->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanelMobile",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              waitingPlayer();
                          },
                          MAP_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanelMobile.settings",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              waitingPlayer();
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              hd::Main::settingsPanelInstance->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanel",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              // The wider panel stands where the phone's would.
                              if (pf::Ref<hd::MainPanel> phone = hd::MainPanel::instance()) {
                                  phone->setVisible(false);
                              }
                              auto wide = pf::make<hd::MainPanel>();
                              hd::Root3d::instance().addChildAt(wide, 1);
                              waitingPlayer();
                          },
                          MAP_SETTLE_FRAMES});
    registerGalleryEntry({"BottomPanel",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              galleryFriends();
                              hd::MainPanel::instance()->setVisible(false);
                              auto bar = pf::make<hd::BottomPanel>();
                              hd::Root3d::instance().addChild(bar);
                              bar->setScale(std::min(1.0, hd::Dim::W_S / bar->width()));
                              bar->onResize();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"HelperQX",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              // A one-step hint over the map panel's shop button, with its continue button.
                              auto panel = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
                              hd::HelperQX::getInstance().onSelectLevelDialogBooster(
                                  std::static_pointer_cast<pf::DisplayObject>(panel->btnShop()));
                          },
                          MAP_SETTLE_FRAMES});
    registerGalleryEntry({"HelperQX.map",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              // The first-map tutorial, its round hole over a stand-in for level 1's button.
                              auto panel = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
                              hd::HelperLinks::mapLevelButton = [panel](int) -> pf::Ref<pf::DisplayObject> {
                                  return std::static_pointer_cast<pf::DisplayObject>(panel->btnSettings());
                              };
                              hd::HelperQX::getInstance().onMapShowHelper();
                          },
                          MAP_SETTLE_FRAMES});
    return true;
}();

} // namespace

} // namespace devtool
