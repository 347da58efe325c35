/*
 * Pins down what callers of DeviceServices get when a service is unavailable: queries answer at
 * once with false or nothing, while a purchase, a sign-in or a score fails through a callback or
 * an event that waits for DeviceServices::update(). The services are shared static state, so the
 * fixture resets them before and after each test. Listener logs events as "type:data" strings,
 * which lets a test check their order and their text together.
 */
#include "platform/device/DeviceServices.h"
#include "platform/device/IGameServices.h"
#include "platform/device/IPushService.h"
#include "platform/device/IRatingPrompt.h"
#include "platform/device/IStore.h"
#include "platform/device/ITracker.h"
#include "platform/device/IWebView.h"

#include <gtest/gtest.h>

using pf::DeviceServices;

namespace {

class Listener : public pf::Object {
public:
    std::vector<std::string> heard;
    void onEvent(pf::Event& event)
    {
        // The data is read only when there is some, so an event without it is logged as its type
        // and a bare colon.
        heard.push_back(event.type() + ":" + (event.data().has_value() ? event.dataAs<std::string>() : ""));
    }
};

class UnavailableServicesTest : public testing::Test {
protected:
    void SetUp() override { DeviceServices::reset(); }
    void TearDown() override { DeviceServices::reset(); }
};

TEST_F(UnavailableServicesTest, TheStoreSaysItIsUnavailableAndOrdersFailOnALaterFrame)
{
    auto store = DeviceServices::store();
    EXPECT_FALSE(store->available());
    EXPECT_FALSE(store->priceText("coins_pack_100"));
    int calls = 0;
    // Starts out as a success with an order id, so the checks below can pass only if the callback
    // has overwritten it.
    pf::StoreResult result{true, "x", ""};
    store->purchase({"coins_pack_7", "item"}, [&](const pf::StoreResult& answer) {
        ++calls;
        result = answer;
    });
    EXPECT_EQ(calls, 0);
    DeviceServices::update();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.orderId.empty());
    EXPECT_FALSE(result.error.empty());
    // A second update must not answer the same order again.
    DeviceServices::update();
    EXPECT_EQ(calls, 1);
}

TEST_F(UnavailableServicesTest, GameServicesFailToSignInAndToSubmit)
{
    auto services = DeviceServices::gameServices();
    EXPECT_FALSE(services->supported());
    auto listener = pf::make<Listener>();
    services->addEventListener(pf::IGameServices::SIGN_IN_SUCCEEDED, listener.get(), &Listener::onEvent);
    services->addEventListener(pf::IGameServices::SIGN_IN_FAILED, listener.get(), &Listener::onEvent);
    services->addEventListener(pf::IGameServices::SCORE_FAILED, listener.get(), &Listener::onEvent);
    services->signIn();
    services->submitScore("board", 1000);
    // Neither failure may arrive inside the call that caused it; both wait for the update and then
    // come in the order of the calls.
    EXPECT_TRUE(listener->heard.empty());
    DeviceServices::update();
    ASSERT_EQ(listener->heard.size(), 2U);
    EXPECT_TRUE(listener->heard[0].starts_with("gameServicesSignInFailed:game services are not available"));
    EXPECT_TRUE(listener->heard[1].starts_with("gameServicesScoreFailed:"));
    EXPECT_FALSE(services->signedIn());
    EXPECT_TRUE(services->playerId().empty());
}

TEST_F(UnavailableServicesTest, TheOtherMissingServicesSaySo)
{
    EXPECT_FALSE(DeviceServices::push()->available());
    EXPECT_FALSE(DeviceServices::ratingPrompt()->supported());
    EXPECT_FALSE(DeviceServices::tracker()->available());
    EXPECT_FALSE(DeviceServices::createWebView());

    auto listener = pf::make<Listener>();
    DeviceServices::push()->addEventListener(pf::IPushService::TOKEN, listener.get(), &Listener::onEvent);
    DeviceServices::push()->subscribe("1234567890");
    DeviceServices::update();
    EXPECT_TRUE(listener->heard.empty()) << "no token is made up";
}

} // namespace
