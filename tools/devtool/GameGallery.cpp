// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"

#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include <nlohmann/json.hpp>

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

void startShopPlayer(pf::Runtime& runtime)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    hd::User::player().setLevel(7);
    hd::User::player().setCoins(100);
    hd::UserBoosters::setList(hd::Json::array({hd::Json{{"booster_id", "2"}, {"count", "2"}}}));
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
    // The shop's windows, on the title screen of a player at level 7 with 100 gold and two picks in stock: the
    // pick and the locust are open, the later boosters and the amulets locked.
    registerGalleryEntry({"ShopDialogMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::ShopDialog::getInstance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"ShopDialog",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              pf::make<hd::ShopDialog>()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"PurchaseProofPopUpMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::PurchaseProofPopUp::instance()->proof(
                                  hd::ShopListItems::getInstance().getBoosterById(hd::ShopListItems::BOOST_PICK));
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"BuySeedsDialogMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::BuySeedsPopup::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"ReturnGold",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::Connection::refundMoneyAmount = 240;
                              hd::ReturnGoldPopup::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace

} // namespace devtool
