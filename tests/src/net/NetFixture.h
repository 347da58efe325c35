#pragma once

#include "Res.h"
#include "data/FriendsLock.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/IpManager.h"
#include "net/NetworkEvent.h"
#include "net/ServerLoader.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/device/DeviceServices.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "tests/support/ServerLinkReset.h"
#include "tests/support/ShippedData.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/NamedStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace hd;

/// A network that signs its requests the way the social networks do, with the deployment's signing suffix.
using SigningNetwork = hd::test::FakeSocialNetwork;

/// The game's server link with a fresh data folder, a headless runtime whose frames the test advances, the frame
/// queue hooked to it, the catalogue read, and the shell's copy of the player from UPDATE_USER. A game-server peer
/// answers on 127.0.0.1 when a test asks for it with useServer().
class NetTest : public testing::Test {
protected:
    static constexpr std::int64_t WALL_START_MS = 1'750'000'000'000;
    static constexpr int SOCKET_WAIT_MS = 10;
    static constexpr const char* SUFFIX = "k3y";

    void SetUp() override
    {
        resetAll();
        _driver = std::make_unique<hd::test::ScenarioDriver>();
        pf::Clock::instance().reset(WALL_START_MS);
        _queue = pf::make<TimeoutUtil>();
        _queue->init(pf::Runtime::instance());
        Connection::installRecordLinks();
        ShopListItems::getInstance().initList(hd::test::shippedData("boosters.json"));
        Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
    }

    void TearDown() override
    {
        Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
        resetAll();
        _queue.reset();
        _driver.reset();
    }

    static void resetAll() { hd::test::resetServerLink(); }

    /// What the shell does with the server's player: copy it into the player record.
    static void copyToPlayer(pf::Event& event) { User::player().updateFromObject(event.dataAs<Json>()); }

    /// Plays on "okm" with a signing adapter, against the peer's game server and probe.
    hd::test::GameServerPeer& useServer()
    {
        pf::DeploymentSettings settings;
        settings.set("signing_suffix", SUFFIX);
        pf::DeploymentSettings::setCurrent(settings);
        _server = std::make_unique<hd::test::GameServerPeer>(SUFFIX);
        Connection::getUrlsFromJson(_server->configuration());
        ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
        ZelSocApi::setApi(pf::make<SigningNetwork>());
        return *_server;
    }

    /// Advances frames, waiting a little on the sockets while requests are out, until done holds.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 400)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            _driver->advance();
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(SOCKET_WAIT_MS);
            }
        }
        return done();
    }

    void runFrames(int frames)
    {
        int left = frames;
        runUntil([&left] { return left-- <= 0; }, frames + 1);
    }

    /// Runs one probe to its end, so that the last result is known.
    bool probe()
    {
        bool done = false;
        bool result = false;
        NetworkChecker::getInstance().checkNetwork([&](bool online) {
            done = true;
            result = online;
        });
        runUntil([&] { return done; });
        return result;
    }

    static Json& save() { return Connection::load(); }
    static Json& user() { return Connection::load()["user"]; }

    std::unique_ptr<hd::test::ScenarioDriver> _driver;
    pf::Ref<TimeoutUtil> _queue;
    std::unique_ptr<hd::test::GameServerPeer> _server;
};
