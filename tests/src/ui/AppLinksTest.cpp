// The links that connect the parts of the game which were written to stand alone, each called on the real game and
// checked by what it does: the dialog it opens, the state it reads or the command it sends.

#include "Display.h"
#include "Main.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/User.h"
#include "managers/PackManager.h"
#include "managers/StartWindowsManager.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/APN.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Map.h"
#include "ui/ToolkitHooks.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/event/GuiEvent.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/LangManager.h"
#include "utils/ReportLinks.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using hd::Dialog;
using hd::Json;

class AppLinksTest : public hd::test::GameTest {
protected:
    void forget() override
    {
        GameTest::forget();
        hd::ErrorDialog::resetForTests();
        hd::SyncDialog::isSync = false;
        hd::HelperQX::onScreenFullScreen = false;
        hd::Map::IS_LEVEL_INFO_SHOWN = false;
    }

    void startMap()
    {
        startTitle();
        awaitLaunchEnd();
        enterMap(20);
    }

    /// Hides every dialog and popup and runs on until none is on screen or on its way.
    void closeDialogs()
    {
        Dialog::hideAll();
        for (const pf::Ref<Dialog>& made : std::vector<pf::Ref<Dialog>>(Dialog::createdDialogs())) {
            if (made->onScreen() && !made->hiding()) {
                made->hide();
            }
        }
        ASSERT_TRUE(driver->advanceUntil(
            [] {
                for (const pf::Ref<Dialog>& made : Dialog::createdDialogs()) {
                    if (made->onScreen() || made->showing() || made->hiding()) {
                        return false;
                    }
                }
                return Dialog::queue().empty();
            },
            120));
    }

    /// Whether a dialog of that class has come on screen.
    template <class D>
    bool shown()
    {
        return driver->advanceUntil(
            [] {
                for (const pf::Ref<Dialog>& made : Dialog::createdDialogs()) {
                    if (dynamic_cast<D*>(made.get()) != nullptr && made->onScreen()) {
                        return true;
                    }
                }
                return false;
            },
            90);
    }
};

/// A first-purchase pack on offer, as the gold packs file gives one.
hd::SeedPack salePack()
{
    const Json pack = {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}};
    hd::SeedPacksList::clear();
    hd::SeedPacksList::initList(Json{{"0", pack}});
    hd::User::player().setActionSeeds(0);
    return hd::SeedPack::read(pack);
}

// The gold packs are read once a run: a game started after another in the same process reads the shipped packs, not
// what the last game was given.
TEST_F(AppLinksTest, TheNextGameInTheSameProcessReadsItsOwnGoldPacks)
{
    startMap();
    const std::vector<hd::SeedPack> shipped = hd::SeedPacksList::getList();
    ASSERT_GT(shipped.size(), 1u);
    salePack();
    ASSERT_EQ(hd::SeedPacksList::getList().size(), 1u);

    // The game ends as a test's does, and another starts.
    TearDown();
    EXPECT_FALSE(hd::SeedPacksList::loaded());
    EXPECT_FALSE(hd::SeedPacksList::needActionPack());
    startMap();
    ASSERT_EQ(hd::SeedPacksList::getList().size(), shipped.size());
    EXPECT_EQ(hd::SeedPacksList::getList().front().id, shipped.front().id);
    EXPECT_EQ(hd::SeedPacksList::getSeedPackById("300"), nullptr) << "the last game's sale pack";
}

TEST_F(AppLinksTest, TheLinksToTheDialogsOpenTheirDialogOnTheMap)
{
    startMap();
    salePack();
    struct Case {
        const char* link;
        std::function<void()> call;
        std::function<bool()> opened;
    };
    const std::vector<Case> cases = {
        {"no lives: ask friends", [] { hd::NoMoreLivesDialog::links().showAskForLives(); },
         [this] { return shown<hd::SendAskLifeRequestDialog>(); }},
        {"map: road block", [] { hd::Map::openRoadBlock(1); }, [this] { return shown<hd::RoadBlockDialog>(); }},
        {"server: forced update", [] { hd::ConnectionLinks::showForcedUpdate(); },
         [this] { return shown<hd::UrgentUpdateDialog>(); }},
        {"server: refund", [] { hd::ConnectionLinks::showRefundPopup(); },
         [this] { return shown<hd::ReturnGoldPopup>(); }},
        {"server: shop", [] { hd::ConnectionLinks::showShop(); }, [this] { return shown<hd::ShopDialog>(); }},
        {"map panel: shop", [] { hd::MapPanelLinks::showShop(); }, [this] { return shown<hd::ShopDialog>(); }},
        {"map panel: bank", [] { hd::MapPanelLinks::showBank(); }, [this] { return shown<hd::BuySeedsPopup>(); }},
        {"map panel: gold sale", [] { hd::MapPanelLinks::showSeedsSale(); },
         [this] { return shown<hd::SeedsSaleDialog>(); }},
        {"start windows: gold sale", [] { hd::StartWindowsManager::Links::showers.at("SeedsSaleDialog")(); },
         [this] { return shown<hd::SeedsSaleDialog>(); }},
        {"map panel: no lives", [] { hd::MapPanelLinks::showNoLives(); },
         [this] { return shown<hd::NoMoreLivesDialog>(); }},
        {"server: two saves",
         [] {
             hd::ConnectionLinks::showSyncDialog(Json{{"level", 12}}, Json{{"level", 30}}, {}, {});
         },
         [this] { return shown<hd::SyncDialog>(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.link);
        closeDialogs();
        each.call();
        EXPECT_TRUE(each.opened());
    }

    // The shop goes again when the server link asks.
    closeDialogs();
    hd::ConnectionLinks::showShop();
    ASSERT_TRUE(shown<hd::ShopDialog>());
    hd::ConnectionLinks::hideShop();
    EXPECT_TRUE(driver->advanceUntil([] { return !hd::ShopDialog::instance()->onScreen(); }, 60));

    // The two saves' choice keeps the callbacks and the server link reads whether it is open.
    closeDialogs();
    int chosen = 0;
    hd::ConnectionLinks::showSyncDialog(
        Json{{"level", 12}}, Json{{"level", 30}}, [&] { chosen = 1; }, [&] { chosen = 2; });
    ASSERT_TRUE(hd::ConnectionLinks::isSync());
    hd::SyncDialog::getInstance()->onDevice2Callback();
    EXPECT_EQ(chosen, 2);

    // A sale's pack waits in the start windows' queue as the offer.
    closeDialogs();
    hd::StartWindowsManager::instance().clearQueueWindows();
    hd::StartWindowsManager::instance().isDialogActive = true;
    hd::RecordLinks::queueSeedPackSale(salePack());
    EXPECT_TRUE(hd::ActionDialog::instance());
    const std::vector<std::string>& queued = hd::StartWindowsManager::instance().queue();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "ActionDialog"), queued.end());
    EXPECT_TRUE(std::dynamic_pointer_cast<hd::ShopSeedsItem>(hd::ActionDialog::Links::goldPackTile(salePack())));
    hd::StartWindowsManager::instance().isDialogActive = false;

    // The server's error lays its overlay over everything.
    hd::ConnectionLinks::showErrorOverlay(Json{{"error_message", "Сервер занят"}});
    EXPECT_TRUE(hd::ErrorDialog::onScreen());
    EXPECT_EQ(hd::ErrorDialog::errorData.error_message, "Сервер занят");
}

TEST_F(AppLinksTest, TheLinksToTheMapThePanelsAndTheOverlaysActOnThem)
{
    startMap();
    hd::Map& map = *hd::Map::getInstance();

    // The map frozen under a dialog is given back with the next tap allowed.
    map.freezeMap();
    hd::Map::IS_LEVEL_INFO_SHOWN = true;
    hd::ConnectionLinks::unfreezeMap();
    EXPECT_FALSE(hd::Map::freeze);
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);

    // The root takes no touches while the server link says so.
    hd::ConnectionLinks::setRootTouchable(false);
    EXPECT_FALSE(hd::Root3d::instance().touchable());
    hd::ConnectionLinks::setRootTouchable(true);
    EXPECT_TRUE(hd::Root3d::instance().touchable());

    // The loading curtain goes when the server link is done with it.
    hd::LevelLoadingPanel& curtain = hd::LevelLoadingPanel::getInstance();
    curtain.show({}, 0, true);
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelLoadingPanel::onScreen; }, 60));
    hd::ConnectionLinks::hideLoadingCurtain();
    EXPECT_TRUE(driver->advanceUntil([] { return !hd::LevelLoadingPanel::onScreen; }, 60));

    // After a sync the map and the player's counters are refreshed.
    struct Ear : pf::Object {
        std::vector<std::string> heard;
    };
    auto ear = pf::make<Ear>();
    pf::EventDispatcher& bus = hd::Display::GLOBAL_DISPATCHER();
    for (std::string_view type : {hd::GuiEvent::UI_UPDATE_DIALOG, hd::GuiEvent::UI_UPDATE_USER}) {
        bus.addEventListener(type, ear.get(), [](Ear& self, pf::Event& event) { self.heard.push_back(event.type()); });
    }
    hd::ConnectionLinks::refreshAfterSync();
    bus.removeListenersOf(ear.get());
    EXPECT_EQ(ear->heard, (std::vector<std::string>{std::string(hd::GuiEvent::UI_UPDATE_DIALOG),
                                                    std::string(hd::GuiEvent::UI_UPDATE_USER)}));

    // The lives gauge's hint counts the minutes until the lives are full.
    hd::Main::player().setLife(2);
    auto gauge =
        hd::MainPanel::instance()->getChild<hd::Container>("user_bar")->getChild<hd::Container>("live_progress");
    gauge->hint.clear();
    hd::RecordLinks::newYearHintChanged();
    EXPECT_NE(gauge->hint.find(hd::LangManager::getMinutes(1).substr(0, 4)), std::string::npos) << gauge->hint;

    // The tutorial reads the full-screen step, and the boss's figure through its links.
    hd::HelperQX::onScreenFullScreen = true;
    EXPECT_TRUE(hd::ToolkitHooks::tutorialFullScreenStep());
    const pf::Ref<pf::Image> boss = pf::make<pf::Image>();
    hd::MapAnimatorQX::currentBossImage_mob() = boss;
    EXPECT_EQ(hd::HelperLinks::currentBossImage().get(), static_cast<pf::DisplayObject*>(boss.get()));
    hd::MapAnimatorQX::currentBossImage_mob().reset();

    // A finished bank purchase closes the bank.
    hd::BuySeedsPopup::instance()->show();
    ASSERT_TRUE(driver->advanceUntil([] { return hd::BuySeedsPopup::instance()->onScreen(); }, 90));
    hd::ConnectionLinks::buySeedsCallBack();
    EXPECT_TRUE(driver->advanceUntil(
        [] { return !hd::BuySeedsPopup::exists() || !hd::BuySeedsPopup::instance()->onScreen(); }, 90));

    // The server's packs flags reach the pack manager.
    hd::PackManager::isBuyPack50 = false;
    hd::ConnectionLinks::setPackData(Json{{"pack_50", 1}});
    EXPECT_TRUE(hd::PackManager::isBuyPack50);
    hd::PackManager::isBuyPack50 = false;
}

TEST_F(AppLinksTest, TheServerAndReportLinksReachTheServerAndReadTheDevicesState)
{
    startMap();
    hd::test::GameServerPeer& peer = useServer();
    driver->advance(PROBE_SETTLE_FRAMES);

    // A change of network logs in again.
    struct Ear : pf::Object {
        int logins = 0;
    };
    auto ear = pf::make<Ear>();
    hd::Connection::GLOBAL_DISPATCHER().addEventListener(hd::NetworkEvent::AUTH_OK, ear.get(),
                                                         [](Ear& self) { ++self.logins; });
    hd::MobileNetworkingManager::Links::updateGameState();
    EXPECT_TRUE(runUntil([&] { return ear->logins > 0; }));
    hd::Connection::GLOBAL_DISPATCHER().removeListenersOf(ear.get());

    // The map panel's requests go to the friends through the network, and a request it took is recorded and
    // reported.
    const std::size_t before = peer.commands().size();
    bool sent = false;
    hd::MapPanelLinks::sendRequestsToFriends({"5", "6"}, "post_send_life", hd::Connection::FRIEND_REQUEST_SEND_LIFE, 1,
                                             [&] { sent = true; }, {});
    ASSERT_EQ(network->requests.size(), 1u);
    network->requests[0].onOk({"5", "6"});
    EXPECT_TRUE(sent);
    ASSERT_TRUE(runUntil([&] { return peer.commands().size() > before; }));
    EXPECT_EQ(peer.commands().at(before).act, "request_friends");
    EXPECT_EQ(peer.commands().at(before).request["uids"], "5,6");

    // The support report names the network, the device and the game service as they are now.
    hd::ReportLinks& report = hd::ReportLinks::current();
    EXPECT_EQ(report.network(), hd::ZelSocApi::network);
    hd::MobileNetworkingManager::udid = "u-1";
    hd::MobileNetworkingManager::gs_uid = "g-2";
    hd::MobileNetworkingManager::gsName = "Игрок";
    EXPECT_EQ(report.udid(), "u-1");
    EXPECT_EQ(report.gsUid(), "g-2");
    EXPECT_EQ(report.gsName(), "Игрок");
    EXPECT_EQ(report.model(), hd::VexiloApiWrapperMobile::instance().param("device_model"));
    EXPECT_EQ(report.build(), hd::VexiloApiWrapperMobile::instance().param("build"));

    // The push service's state and subscription go through the networking manager's links.
    hd::APN::isInited = true;
    EXPECT_TRUE(hd::MobileNetworkingManager::Links::pushInited());
    hd::APN::isInited = false;
    EXPECT_FALSE(hd::MobileNetworkingManager::Links::pushInited());

    // Leaving from the quit confirmation ends the run.
    hd::SeeYouDialog::quit();
    EXPECT_TRUE(driver->runtime().exitRequested());
}

} // namespace
