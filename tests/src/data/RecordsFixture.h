#pragma once

#include "data/Actions.h"
#include "data/AmuletData.h"
#include "data/FriendsLock.h"
#include "data/GiftManager.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/UserMail.h"
#include "data/Userlevels.h"
#include "data/ViralAction.h"
#include "data/WheelOfFortuneManager.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "tests/support/ShippedData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

/// Every record starts empty, the clock at a known moment, no timer running and every link to the rest of the game
/// unset; each test sets the links it watches.
using namespace hd;

class RecordsTest : public testing::Test {
protected:
    static constexpr std::int64_t WALL_START_MS = 1'700'000'000'000;

    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll()
    {
        pf::Timer::stopAll();
        pf::Clock::instance().reset(WALL_START_MS);
        RecordLinks::reset();
        User::resetPlayer();
        UserBoosters::clear();
        Userlevels::list.clear();
        ShopListItems::getInstance().initList(std::vector<Json>{});
        SeedPacksList::clear();
        LocationList::getInstance().clear();
        AmuletData::reset();
        Actions::setActions(Json::array());
        UserMail::clear();
        FriendsLock::instance().clear();
        ViralAction::instance().clear();
        WheelOfFortuneManager::instance().clear();
        GiftManager::instance().clear();
    }

    /// Lets game time pass for the timers.
    static void advance(double ms) { pf::Timer::advanceAll(ms); }

    static void loadCatalogue() { ShopListItems::getInstance().initList(hd::test::shippedData("boosters.json")); }
};
