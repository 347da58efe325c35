/*
 * Tries out the test doubles for the device services, so that tests relying on them can trust
 * their behaviour. A double is put into DeviceServices, called through the interface as the game
 * would call it, and then examined through the concrete reference the test has kept. Answers to
 * purchases, subscriptions and sign-ins wait for DeviceServices::update(), which stands for a
 * later frame, while the calls that play the user's part report at once.
 */
#include "platform/device/DeviceServices.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/FakeLocalNotifications.h"
#include "tests/support/FakePushService.h"
#include "tests/support/FakeRatingPrompt.h"
#include "tests/support/FakeStore.h"
#include "tests/support/FakeTracker.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/FakeWebView.h"

#include <gtest/gtest.h>

using pf::DeviceServices;

namespace {

class Recorder : public pf::Object {
public:
    std::vector<std::string> heard;
    // Joins the type and the text with a colon. An event that brings no text leaves the colon at
    // the end, as in "gameServicesSignedIn:".
    void onEvent(pf::Event& event) { heard.push_back(event.type() + ":" + event.dataAs<std::string>()); }
};

class DoublesTest : public testing::Test {
protected:
    // The services are shared by the whole process. Resetting on both sides keeps out doubles left
    // by earlier tests and leaves none behind.
    void SetUp() override { DeviceServices::reset(); }
    void TearDown() override { DeviceServices::reset(); }
};

TEST_F(DoublesTest, TheStoreDoubleSucceedsOrFailsOnALaterFrame)
{
    auto store = std::make_shared<hd::test::FakeStore>();
    store->setPrice("coins_pack_100", "99 ₽");
    DeviceServices::setStore(store);
    std::vector<pf::StoreResult> results;
    auto record = [&](const pf::StoreResult& result) { results.push_back(result); };

    DeviceServices::store()->purchase({"coins_pack_7", "item"}, record);
    // Set after the first purchase but before its answer is delivered. The first still succeeds,
    // so the outcome is settled when the purchase is made, not when it is reported.
    store->setFailure("card declined");
    DeviceServices::store()->purchase({"wheelRoll_777", "item"}, record);
    // No callback may run inside purchase() itself, so callers meet the same delay as with an
    // answer from outside.
    EXPECT_TRUE(results.empty());
    DeviceServices::update();
    ASSERT_EQ(results.size(), 2U);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].orderId, "order-1");
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].error, "card declined");
    // The failed purchase is recorded as an order too, in second place.
    EXPECT_EQ(store->orders().at(1).item, "wheelRoll_777");
    EXPECT_EQ(DeviceServices::store()->priceText("coins_pack_100"), "99 ₽");
}

TEST_F(DoublesTest, PushAndGameServicesAnswerWithTheirEvents)
{
    auto push = pf::make<hd::test::FakePushService>();
    auto games = pf::make<hd::test::FakeGameServices>();
    DeviceServices::setPush(push);
    DeviceServices::setGameServices(games);
    auto recorder = pf::make<Recorder>();
    for (std::string_view type :
         {pf::IPushService::TOKEN, pf::IPushService::PERMISSION_REFUSED, pf::IPushService::OPENED_FROM_NOTIFICATION}) {
        push->addEventListener(type, recorder.get(), &Recorder::onEvent);
    }
    for (std::string_view type : {pf::IGameServices::SIGN_IN_SUCCEEDED, pf::IGameServices::SIGN_IN_FAILED}) {
        games->addEventListener(type, recorder.get(), &Recorder::onEvent);
    }

    DeviceServices::push()->subscribe("417");
    DeviceServices::gameServices()->signIn();
    // One update delivers both answers, the push token before the sign-in.
    DeviceServices::update();
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"pushToken:push-token-1", "gameServicesSignedIn:"}));
    EXPECT_EQ(push->senderId(), "417");
    EXPECT_EQ(games->playerId(), "g-1001");

    recorder->heard.clear();
    push->setRefuse(true);
    push->subscribe("417");
    // Signing out raises no event, as the list expected below shows.
    games->signOut();
    games->setSignInFailure("cancelled by the player");
    games->signIn();
    DeviceServices::update();
    // Comes after the last update and is still heard, so it is dispatched directly.
    push->openFromNotification();
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"pushPermissionRefused:", "gameServicesSignInFailed:cancelled by the player",
                                        "pushOpenedFromNotification:"}));
    EXPECT_TRUE(games->playerName().empty());
}

TEST_F(DoublesTest, TheWebViewDoubleReportsAddressChangesUntilDisposed)
{
    auto view = pf::make<hd::test::FakeWebView>();
    // The factory hands out the view made above instead of a new one, so the test can steer the
    // same object the game receives.
    DeviceServices::setWebViewFactory([view] { return view; });
    pf::Ref<pf::IWebView> shown = DeviceServices::createWebView();
    ASSERT_EQ(shown, view);
    auto recorder = pf::make<Recorder>();
    shown->addEventListener(pf::IWebView::LOCATION_CHANGE, recorder.get(), &Recorder::onEvent);
    // Loading is only recorded and raises no address event. The single address heard below comes
    // from navigate(), which plays the page moving on by itself.
    shown->load("https://login.example.test/authorize");
    view->navigate("https://login.example.test/blank.html#access_token=t");
    shown->dispose();
    // After dispose() the view stays silent, so this address must not appear in the list.
    view->navigate("https://elsewhere.example.test/");
    EXPECT_EQ(view->loads().size(), 1U);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"webLocationChange:https://login.example.test/blank.html#access_token=t"}));

    auto links = std::make_shared<hd::test::FakeUrlOpener>();
    DeviceServices::setUrlOpener(links);
    EXPECT_TRUE(DeviceServices::urlOpener()->open("mailto:support@example.test"));
    // This double applies a check on links as well: the file link is refused and does not enter
    // the opened list.
    EXPECT_FALSE(DeviceServices::urlOpener()->open("file:///etc/passwd"));
    EXPECT_EQ(links->opened().size(), 1U);
}

TEST_F(DoublesTest, RecordingDoublesKeepWhatTheGameAskedOfThem)
{
    auto reminders = std::make_shared<hd::test::FakeLocalNotifications>();
    auto tracker = std::make_shared<hd::test::FakeTracker>();
    auto rating = pf::make<hd::test::FakeRatingPrompt>();
    auto ids = std::make_shared<hd::test::FakeDeviceIds>();
    DeviceServices::setLocalNotifications(reminders);
    DeviceServices::setTracker(tracker);
    DeviceServices::setRatingPrompt(rating);
    DeviceServices::setDeviceIds(ids);
    DeviceServices::setDeviceInfo(std::make_shared<hd::test::FakeDeviceInfo>());

    DeviceServices::localNotifications()->schedule(200, "Harrowdell", "a week", 604'800'000);
    // Scheduling under an id already in use replaces the entry, so at(200) holds the later
    // message.
    DeviceServices::localNotifications()->schedule(200, "Harrowdell", "a week later", 605'000'000);
    EXPECT_EQ(reminders->scheduled().at(200).message, "a week later");
    DeviceServices::localNotifications()->cancelAll();
    EXPECT_TRUE(reminders->scheduled().empty());
    EXPECT_EQ(reminders->cancelCount(), 1);

    DeviceServices::tracker()->appOpen();
    DeviceServices::tracker()->reportAppEvent("LevelUp", "7", "", "client");
    // The log keeps the event's name but not its other arguments.
    EXPECT_EQ(tracker->calls(), (std::vector<std::string>{"open", "event:LevelUp"}));

    auto recorder = pf::make<Recorder>();
    rating->addEventListener(pf::IRatingPrompt::NEVER, recorder.get(), &Recorder::onEvent);
    DeviceServices::ratingPrompt()->create("", {"t", "m", "now", "later", "never"}, {0, 0, 0, 0});
    DeviceServices::ratingPrompt()->show({"t", "m", "now", "later", "never"});
    // Plays the player's choice and reports it without an update. Creating the prompt and showing
    // it are counted separately.
    rating->answer(pf::IRatingPrompt::NEVER);
    EXPECT_EQ(rating->creations(), 1);
    EXPECT_EQ(rating->shown().size(), 1U);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"ratingNever:"}));

    // The fake joins the salt and the id with a slash instead of hashing them, so a test can read
    // both parts in the result.
    EXPECT_EQ(DeviceServices::deviceIds()->appSaltedId("salt"), "salt/" + ids->stable);
    EXPECT_TRUE(DeviceServices::deviceInfo()->hasAccelerometer());
}

} // namespace
