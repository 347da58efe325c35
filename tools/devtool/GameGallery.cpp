// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/LocationList.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "modules/Root3dAsset.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Clock.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"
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

void startToTitle(pf::Runtime& runtime);

/// A dialog shown over the title once it has settled.
GalleryEntry overTitle(std::string name, std::function<void()> open)
{
    return {std::move(name),
            [open = std::move(open)](pf::Runtime& runtime) {
                startToTitle(runtime);
                runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                open();
            },
            DIALOG_SETTLE_FRAMES};
}

/// Frames for the map to be built after the switch from the title.
constexpr int MAP_FRAMES = 120;

/// A dialog shown over the map.
GalleryEntry overMap(std::string name, std::function<void()> open)
{
    return {std::move(name),
            [open = std::move(open)](pf::Runtime& runtime) {
                startToTitle(runtime);
                runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                hd::Display::switchScreen(hd::Display::MAP_SCREEN);
                runtime.advanceFrames(MAP_FRAMES);
                open();
            },
            DIALOG_SETTLE_FRAMES};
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
    registerGalleryEntry(overTitle("SeeYouDialog", [] { hd::SeeYouDialog::getInstance()->show(); }));
    registerGalleryEntry(overTitle("UrgentUpdateDialog", [] { hd::UrgentUpdateDialog::getInstance()->showDialog(); }));
    registerGalleryEntry(overTitle("SyncDialog", [] {
        const pf::Ref<hd::SyncDialog>& dialog = hd::SyncDialog::getInstance();
        dialog->show();
        dialog->initDeviceInfo1(37, 12, 1450, "0");
        dialog->initDeviceInfo2(52, 4, 380, "1");
    }));
    registerGalleryEntry(overTitle("ErrorDialog", [] {
        hd::ErrorDialog::errorData = {{"error_message", "Сервер на обслуживании. Загляни к нам чуть позже!"}};
        hd::ErrorDialog::showError();
    }));
    registerGalleryEntry(overMap("SubscriptionPopUp", [] {
        hd::SubscriptionPopUp::instance()->proof(hd::ShopListItems::getInstance().getBoosterById("110"));
    }));
    registerGalleryEntry(overMap("SubscriptionPopUp-offer", [] {
        // The first-purchase offer, as a catalogue with a "duration" would run it: 3 hours left.
        auto item = std::make_shared<hd::Booster>(*hd::ShopListItems::getInstance().getBoosterById("110"));
        item->endFirstBuy = static_cast<double>(pf::Clock::instance().wallMilliseconds()) + 3 * 3600 * 1000.0 - 1;
        hd::SubscriptionPopUp::instance()->proof(item);
    }));
    registerGalleryEntry(overTitle("SeedsSaleDialog", [] {
        // The shipped packs hold no first-purchase pack: the gallery lays one on top of them.
        hd::SeedPacksList::clear();
        hd::SeedPacksList::initList(hd::Json{{"0",
                                              {{"id", "300"},
                                               {"price", "1.99"},
                                               {"old_price", "5.99"},
                                               {"count", "300"},
                                               {"bonus", "0"},
                                               {"title", "chest_of_coins"},
                                               {"icon_name", "chest_of_coins"},
                                               {"action", "1"},
                                               {"period", "0"}}}});
        hd::ZelSocApi::network = "okm";
        hd::SeedsSaleDialog::getInstance()->show();
    }));
    registerGalleryEntry(overTitle("PackLevelFailedLastChanceDialog", [] {
        hd::PackLevelFailedLastChanceDialog::Links::hasCherryBomb = [] { return true; };
        hd::PackLevelFailedLastChanceDialog::instance()->showResults(0, 43, "move", 50);
    }));
    registerGalleryEntry(overTitle("PackLevelFailedLastChanceDialog-time", [] {
        hd::PackLevelFailedLastChanceDialog::Links::hasCherryBomb = nullptr;
        hd::PackLevelFailedLastChanceDialog::instance()->showResults(0, 45, "time", 40);
    }));
    registerGalleryEntry(overTitle("ActionDialog", [] {
        hd::SaleAction sale;
        sale.end_date = static_cast<std::int64_t>(hd::Timestamp::time()) + 2 * 3600 + 59 * 60 + 59;
        sale.boosters.push_back(*hd::ShopListItems::getInstance().getBoosterById("2"));
        hd::ActionDialog::create(sale)->show();
    }));
    return true;
}();

} // namespace

} // namespace devtool
