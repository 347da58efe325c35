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
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/device/DeviceServices.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/support/ScenarioDriver.h"
#include "tests/support/ServerLinkReset.h"
#include "tests/support/ShippedData.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace hd::fuzz {

/// The game without a window, as the network tests set it up: a headless runtime with a data folder of its own, the
/// frame queue hooked to it, the server link's record links and the catalogue read. Each input starts from a clean
/// player and save, so that a finding replays from its input alone.
class World {
public:
    /// Made once and never destroyed: the runtime outlives every input, and at exit the game's own statics go first.
    static World& instance()
    {
        static World* world = new World;
        return *world;
    }

    void reset()
    {
        test::resetServerLink();
        pf::Clock::instance().reset(WALL_START_MS);
        Connection::installRecordLinks();
    }

    /// Runs the frames in which what a reply scheduled happens.
    void runFrames(int frames) { _driver->advance(frames); }

    /// Stops the run when the local save lost its player, its boosters' list or a figure of the player, or when the
    /// open level or the lives limit fell below 1: no answer from outside may spoil the save. A save read back from the
    /// device keeps the figures it holds, so only its shape is checked then.
    static void checkSave(bool figures = true)
    {
        const Json& local = Connection::load();
        const Json* user = JsonRead::find(local, "user");
        const Json* boosters = JsonRead::find(local, "user_boosters");
        bool whole = user && user->is_object() && boosters && boosters->is_array();
        if (whole && figures) {
            for (const char* field : {"life", "max_life", "coins", "level"}) {
                const Json* value = JsonRead::find(*user, field);
                whole = whole && value && (value->is_number() || value->is_string());
            }
            whole = whole && JsonRead::intAt(*user, "max_life") >= 1 && JsonRead::intAt(*user, "level") >= 1;
        }
        if (!whole) {
            std::fprintf(stderr, "spoiled save: %s\n", JsonRead::dump(local).c_str());
            std::abort();
        }
    }

    static std::string text(const std::uint8_t* data, std::size_t size)
    {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

private:
    static constexpr std::int64_t WALL_START_MS = 1'750'000'000'000;

    World()
    {
        _driver = std::make_unique<test::ScenarioDriver>();
        reset();
        _queue = pf::make<TimeoutUtil>();
        _queue->init(pf::Runtime::instance());
        ShopListItems::getInstance().initList(test::shippedData("boosters.json"));
    }

    std::unique_ptr<test::ScenarioDriver> _driver;
    pf::Ref<TimeoutUtil> _queue;
};

} // namespace hd::fuzz
