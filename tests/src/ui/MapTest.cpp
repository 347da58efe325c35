#include "ui/Map.h"
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

class MapTest : public testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override
    {
        driver.reset();
        forget();
    }
    static void forget()
    {
        pf::DeviceServices::reset();
        hd::AppLinks::forgetGame();
    }
    void startMap(int level, int width = 720, int height = 1280)
    {
        hd::test::ScenarioDriver::Options options;
        options.width = width;
        options.height = height;
        driver = std::make_unique<hd::test::ScenarioDriver>(options);
        hd::Main::start(driver->runtime());
        ASSERT_TRUE(driver->advanceUntil(
            [] {
                return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient();
            },
            400));
        driver->advance(30);
        const int last = hd::LocationList::getInstance().maxlevel();
        hd::Main::MAX_LVL_AVAILABLE = static_cast<unsigned>(last);
        hd::RecordLinks::maxLevelAvailable = last;
        hd::Main::player().setLevel(level);
        hd::Main::player().setLife(5);
        hd::Display::initLayers();
        ASSERT_TRUE(driver->advanceUntil([] { return map().isInited() && !hd::LevelLoadingPanel::onScreen; }, 200));
    }
    static hd::Map& map() { return *hd::Map::getInstance(); }

    std::unique_ptr<hd::test::ScenarioDriver> driver;
};

TEST_F(MapTest, Debug)
{
    startMap(1);
    hd::Map& m = map();
    std::cerr << "map x " << m.x() << " y " << m.y() << " TY " << m.mapTY() << " TX " << m.mapTX() << " bounds "
              << m.mapBounds().x << "," << m.mapBounds().y << "," << m.mapBounds().width << "," << m.mapBounds().height
              << " visLoc " << m.visLoc() << " strips " << m.mapBG()->numChildren() << " W_S " << hd::Dim::W_S
              << " H_S " << hd::Dim::H_S << " z " << hd::Dim::mapScale << " parent "
              << (m.parent() ? m.parent()->name() : "none") << " levels " << m.levels().size() << " player "
              << hd::Main::player().level() << " active " << m.minActiveLevel() << "-" << m.maxActiveLevel() << "\n";
}

} // namespace
