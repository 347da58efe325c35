/*
 * Checks the social layer from profiles and friend lists through the saved photo to the order flow
 * of the network adapters. The friend lists, order hooks, settings, clock and log are
 * process-wide, so the fixtures set them up and clear shared state between tests. Orders go
 * through an adapter to a fake store, and their results come back through the order's callback, a
 * static gold pack hook, a fake tracker and, for one adapter, a local collector. Nothing
 * asynchronous moves until runFrames() or runUntil() is called, so a test places its order first,
 * then runs frames, then looks at the counters.
 */
#include "NetFixture.h"

#include "Main.h"

#include "net/PhotoSO.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/MMMNetwork.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "net/socialapi/Networks/OKMNetwork.h"
#include "net/socialapi/Networks/VKMNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/support/CollectorPeer.h"
#include "tests/support/FakeStore.h"
#include "tests/support/FakeTracker.h"
#include "tests/support/LoopbackPeer.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/vector/BitmapCodec.h"

#include <algorithm>

namespace {

// Sets the id alone and leaves every other member at its default, which is why a friend whom no
// server data reached still shows level -1.
pf::Ref<SocApiUser> profile(const std::string& id)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = id;
    return user;
}

// Keeps the order of the users, so comparing with a literal list also checks the order in which a
// getter returns them.
std::vector<std::string> idsOf(const std::vector<pf::Ref<SocApiUser>>& users)
{
    std::vector<std::string> ids;
    for (const auto& user : users) {
        ids.push_back(user->network_id);
    }
    return ids;
}

} // namespace

// A date counts only when it has exactly three parts, split by dots or dashes, with a four-digit
// first or third part. "03-1985" has two parts, "7.3.85" has no four-digit part and "1985-03-07-1"
// has four parts, so all of them give the "9999" that stands for an unknown year.
TEST(SocApiUserTest, BirthYearReadsFourDigitFirstOrThirdPart)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "9999"},        {"1985-03-07", "1985"}, {"07.03.1985", "1985"}, {"1985.03.07", "1985"},   {"7.3", "9999"},
        {"03-1985", "9999"}, {"1985", "9999"},       {"7.3.85", "9999"},     {"1985-03-07-1", "9999"},
    };
    for (const auto& [date, year] : cases) {
        SocApiUser user;
        user.bdate = date;
        EXPECT_EQ(user.birthYear(), year) << date;
    }
}

TEST(SocApiUserTest, AgeIsYearsSinceBirthYearOrZero)
{
    // The instant falls in June 2025, so getAge() on the fixed clock gives 2025 - 1985 = 40, while
    // ageIn(2026) takes its year from the argument and gives 41. Only years are subtracted.
    constexpr std::int64_t MID_2025_MS = 1'750'000'000'000;
    pf::Clock::instance().reset(MID_2025_MS);
    SocApiUser born;
    born.bdate = "7.3.1985";
    EXPECT_EQ(born.ageIn(2026), 41);
    EXPECT_EQ(born.getAge(), 40);
    SocApiUser hidden;
    // Without a year in the date both age methods return 0 instead of subtracting the "9999"
    // placeholder, which would give a negative age.
    hidden.bdate = "7.3";
    EXPECT_EQ(hidden.ageIn(2026), 0);
    EXPECT_EQ(hidden.getAge(), 0);
}

// Both friend lists and the log are static, so they are cleared before and after each test. Some
// tests search the log text, and a line left by an earlier test could satisfy them.
class FriendListsTest : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        FriendsAppList::clear();
        FriendsAllList::clear();
        Log::resetForTests();
    }

    /// Friends "a", "b" and "c" play, "a" and "c" have profiles; "x" has a profile and does not play.
    static void playing()
    {
        // The sets overlap only in part on purpose: "b" plays without a profile and "x" has a
        // profile without playing, so a method that mixes up the two lists gives a different
        // result.
        FriendsAppList::setAppFriends({"a", "b", "c"});
        FriendsAllList::setAllFriends({profile("a"), profile("x"), profile("c")});
    }
};

// A level that was never loaded answers false to hasTopScoresForLevel(). A level loaded with an
// unusable answer differs, as TopScoresAndLostFriends shows.
TEST_F(FriendListsTest, EmptyBeforeAnyLogin)
{
    EXPECT_EQ(FriendsAppList::toStr(), "");
    EXPECT_FALSE(FriendsAppList::issetFriendById("1"));
    EXPECT_TRUE(FriendsAppList::getFullFriendsInfo().empty());
    EXPECT_FALSE(FriendsAppList::getTopScoresForLevel(7).has_value());
    EXPECT_FALSE(FriendsAppList::hasTopScoresForLevel(7));
}

TEST_F(FriendListsTest, ServerFlagsReachOnlyPlayingFriendsWithProfiles)
{
    playing();
    // Each entry covers one case: "a" is in both lists and has its level as a string, which must
    // be read as 12; "x" does not play, so level 30 is ignored; "b" plays but has no profile to
    // write to, so it is logged as lost.
    FriendsAppList::initFriendsLevel(Json::parse(R"([{"user_id":"a","level":"12","total_score":500},
        {"user_id":"x","level":30,"total_score":9},{"user_id":"b","level":4}])"));
    FriendsAppList::initVipFriends(Json::parse(R"([{"user_id":"c"},{"user_id":"x"}])"));
    FriendsAppList::initJammedFriends(Json::parse(R"([{"user_id":"a"},{"user_id":"x"}])"));
    FriendsAppList::initCollectedFriends(Json::parse(R"(["c","x"])"));

    const auto a = FriendsAllList::getFriendById("a");
    const auto c = FriendsAllList::getFriendById("c");
    const auto x = FriendsAllList::getFriendById("x");
    EXPECT_EQ(a->level, 12);
    EXPECT_EQ(a->total_score, 500);
    EXPECT_TRUE(a->jammed);
    EXPECT_FALSE(a->vip);
    EXPECT_FALSE(a->collected);
    EXPECT_TRUE(c->vip);
    EXPECT_TRUE(c->collected);
    // The collected ids are kept as the server sent them, "x" included, although the flag on the
    // profile of "x" stays false. The id list and the flags can therefore disagree.
    EXPECT_EQ(FriendsAppList::collectedFriends(), (std::vector<std::string>{"c", "x"}));
    EXPECT_EQ(x->level, -1);
    EXPECT_FALSE(x->vip || x->jammed || x->collected);
    EXPECT_NE(Log::getInstance().getLog().find("lost friend: b"), std::string::npos);

    // The playing list still holds "b" here, while getFullFriendsInfo() leaves it out because it
    // returns profiles.
    EXPECT_EQ(FriendsAppList::toStr(), "a,b,c");
    EXPECT_EQ(idsOf(FriendsAppList::getFullFriendsInfo()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(idsOf(FriendsAllList::getNotAppFriends()), (std::vector<std::string>{"x"}));
    EXPECT_EQ(FriendsAllList::getNotAppFriendsIds(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(idsOf(FriendsAllList::getJammedFriends()), (std::vector<std::string>{"a"}));

    // Resetting drops the playing ids that have no profile, so "a,b,c" becomes "a", "c". It does
    // not empty the list, unlike clear().
    FriendsAppList::reset();
    EXPECT_EQ(FriendsAppList::appFriends(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(FriendListsTest, NewLoginReplacesBothLists)
{
    playing();
    // Holding the old profile keeps it alive, so the new one cannot reuse its address and the
    // pointer comparison below really proves a replacement.
    const auto first = FriendsAllList::getFriendById("a");
    FriendsAppList::setAppFriends({"d"});
    FriendsAllList::setAllFriends({profile("d"), profile("a")});

    EXPECT_EQ(FriendsAllList::allFriends().size(), 2u);
    EXPECT_EQ(FriendsAppList::toStr(), "d");
    EXPECT_NE(FriendsAllList::getFriendById("a"), first);
    EXPECT_EQ(FriendsAllList::getFriendById("x"), nullptr);
    // The log line gives the size before the login (3), the size passed in (2) and the size
    // afterwards (2). The match is exact, including the double spaces.
    EXPECT_NE(Log::getInstance().getLog().find("FriendsAllList.allFriends was : 3  set:  2  has:  2"),
              std::string::npos)
        << Log::getInstance().getLog();
}

// With a duplicate id the later profile is ignored, so pointers handed out for the first one stay
// the ones that lookups return. The pointer comparison is needed because both profiles carry the
// same id.
TEST_F(FriendListsTest, FirstProfileOfAnIdWins)
{
    const auto first = profile("a");
    FriendsAllList::setAllFriends({first, profile("a")});
    EXPECT_EQ(FriendsAllList::getFriendById("a"), first);
}

TEST_F(FriendListsTest, TopScoresAndLostFriends)
{
    // A false answer is still remembered as an answer: hasTopScoresForLevel() becomes true while
    // there are no rows to return. Callers must therefore check the optional even after a positive
    // hasTopScoresForLevel().
    FriendsAppList::setTopScoresForLevel(7, Json(false));
    EXPECT_TRUE(FriendsAppList::hasTopScoresForLevel(7));
    EXPECT_FALSE(FriendsAppList::getTopScoresForLevel(7).has_value());

    // Malformed rows are kept with defaults, so the count stays 4: the string "9" is read as 9,
    // the bare 4 becomes an empty id with score 0, and the numeric id 12 becomes "12" with its
    // array score read as 0.
    FriendsAppList::setTopScoresForLevel(
        7, Json::parse(R"([{"user_id":"a","score":5},{"user_id":"b","score":"9"},4,{"user_id":12,"score":[1]}])"));
    ASSERT_EQ(FriendsAppList::getTopScoresForLevel(7)->size(), 4u);
    EXPECT_EQ((*FriendsAppList::getSortedTopScoresForLevel(7))[0].user_id, "b");
    const std::vector<TopScore> rows = *FriendsAppList::getTopScoresForLevel(7);
    // Rows come highest score first, and the two rows with score 0 keep the order in which they
    // arrived.
    const std::pair<std::string, int> kept[] = {{"b", 9}, {"a", 5}, {"", 0}, {"12", 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].user_id, kept[i].first) << i;
        EXPECT_EQ(rows[i].score, kept[i].second) << i;
    }

    FriendsAppList::setThreeDaysLost(Json::parse(R"([{"user_id":"a"}])"));
    // A second call adds to the lost ids instead of replacing them, hence the count of 2, and the
    // numeric id 5 is stored as "5".
    FriendsAppList::setThreeDaysLost(Json::parse(R"([{"user_id":5}])"));
    EXPECT_EQ(FriendsAppList::getThreeDaysLostCount(), 2);
    const std::string picked = FriendsAppList::getRandomLostId();
    // The pick is random, so either stored id is accepted.
    EXPECT_TRUE(picked == "a" || picked == "5") << picked;
}

class PhotoStoreTest : public NetTest {
protected:
    // Builds an opaque picture whose colour depends on position and seed, so swapped axes or
    // shifted rows change the result. For picture(3, 5, 9), pixel (2, 1) is 9 + 14 + 131 = 154,
    // stored as 0xFF00009A.
    static pf::Bitmap picture(int width, int height, std::uint32_t seed)
    {
        pf::Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bitmap.setPixel(x, y, 0xFF000000u | ((seed + static_cast<std::uint32_t>(x * 7 + y * 131)) & 0xFFFFFFu));
            }
        }
        return bitmap;
    }
};

TEST_F(PhotoStoreTest, KeepsTheLatestPictureAndNothingElse)
{
    EXPECT_FALSE(PhotoSO::getPhoto().has_value());
    // Asking for a photo that is not there must leave the store empty, so this check comes after
    // the read.
    EXPECT_TRUE(pf::NamedStore::open("as/photoSO")->content().empty());

    PhotoSO::savePhoto(picture(100, 100, 1));
    const auto first = PhotoSO::getPhoto();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(pf::BitmapCodec::toArgb(*first), pf::BitmapCodec::toArgb(picture(100, 100, 1)));
    EXPECT_TRUE(pf::NamedStore::open("as/photoSO")->has("timestamp"));

    // The second picture is smaller and not square, which shows that width, height and pixels are
    // all replaced and that the two dimensions are not swapped.
    PhotoSO::savePhoto(picture(3, 5, 9));
    const auto second = PhotoSO::getPhoto();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->width(), 3);
    EXPECT_EQ(second->height(), 5);
    EXPECT_EQ(pf::BitmapCodec::toArgb(*second), pf::BitmapCodec::toArgb(picture(3, 5, 9)));
}

TEST_F(PhotoStoreTest, PictureThatDoesNotAddUpIsNone)
{
    // Each entry breaks one rule: 3 bytes where 100 x 100 x 4 are needed, characters outside
    // base64, missing padding, a negative width, and no pixel data at all. Each must give an empty
    // optional rather than a partly filled picture.
    const std::vector<std::string> stored = {
        R"({"width":100,"height":100,"byteArr":"AAAA"})",
        R"({"width":1,"height":1,"byteArr":"!!!!"})",
        R"({"width":1,"height":1,"byteArr":"AAAAAA"})",
        R"({"width":-1,"height":1,"byteArr":"AAAAAA=="})",
        R"({"width":1,"height":1})",
    };
    for (const std::string& photo : stored) {
        pf::NamedStore::open("as/photoSO")->set("photo", Json::parse(photo));
        EXPECT_FALSE(PhotoSO::getPhoto().has_value()) << photo;
    }
    // The matching good case, one pixel in four bytes with alpha first, shows that the rejections
    // above do not come from the storage format itself.
    pf::NamedStore::open("as/photoSO")->set("photo", Json::parse(R"({"width":1,"height":1,"byteArr":"/wECAw=="})"));
    const auto valid = PhotoSO::getPhoto();
    ASSERT_TRUE(valid.has_value());
    EXPECT_EQ(valid->pixel(0, 0), 0xFF010203u);
}

// Puts a fake store and tracker behind the device services and records toasts. The fakes are also
// held as members so that tests can read what reached them, and make the store refuse.
class NoNetworkTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        _store = std::make_shared<hd::test::FakeStore>();
        _tracker = std::make_shared<hd::test::FakeTracker>();
        pf::DeviceServices::setStore(_store);
        pf::DeviceServices::setTracker(_tracker);
        ConnectionLinks::showToast = [this](const std::string& text, bool) { _toasts.push_back(text); };
        _network = pf::make<NoNetwork>();
    }

    void TearDown() override
    {
        // Tests install hooks that capture their own local counters by reference, so the hook has
        // to be emptied before a later order could call into a finished test.
        NoNetwork::onOrderSeedsComplete = {};
        _network.reset();
        pf::DeviceServices::reset();
        NetTest::TearDown();
    }

    /// Places an order and runs frames until the probe and the store have answered.
    void order(const std::string& item)
    {
        _network->showPaymentOrOrderBox(3, 0, item, "item", [this](const PaymentOrder& placed) {
            // The suffix "/callback" is added when the completed order still carries its callback,
            // so one string comparison covers name, type and callback.
            _completed.push_back(placed.itemName + "/" + placed.itemType + (placed.callback ? "/callback" : ""));
        });
        runFrames(30);
    }

    int sales() const
    {
        // Counts the entries that equal "event:Sale" exactly, so other tracker calls do not
        // disturb the number.
        return static_cast<int>(std::count(_tracker->calls().begin(), _tracker->calls().end(), "event:Sale"));
    }

    std::shared_ptr<hd::test::FakeStore> _store;
    std::shared_ptr<hd::test::FakeTracker> _tracker;
    pf::Ref<NoNetwork> _network;
    std::vector<std::string> _toasts;
    std::vector<std::string> _completed;
};

TEST_F(NoNetworkTest, AnswersInsideEachCall)
{
    std::vector<pf::Ref<SocApiUser>> profiles;
    // The requested ids play no part in the answer: asking for "42" and "43" gives the single
    // built-in player with id "1". The result is read without running a frame, so the callback
    // must have run inside the call.
    _network->getProfiles({"42", "43"}, [&](const auto& users) { profiles = users; });
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->network_id, "1");
    EXPECT_EQ(profiles[0]->first_name, "Player");
    EXPECT_EQ(profiles[0]->last_name, "Player");

    std::vector<pf::Ref<SocApiUser>> own;
    _network->getAppUserInfo([&](const auto& users) { own = users; });
    ASSERT_EQ(own.size(), 1u);
    // Each request builds its own user object, so changing one answer does not alter another.
    EXPECT_NE(own[0], profiles[0]);

    int answers = 0;
    // An empty list adds 1 and a filled one adds 100, so the total of 2 proves that both callbacks
    // ran once and both lists were empty.
    _network->getAppFriends([&](const std::vector<std::string>& ids) { answers += ids.empty() ? 1 : 100; });
    _network->getAllFriends([&](const auto& users) { answers += users.empty() ? 1 : 100; });
    EXPECT_EQ(answers, 2);

    bool called = false;
    // Every recipient is returned as taken, yet none of the three callbacks has run when the call
    // returns.
    const auto taken = _network->sendRequest(
        "hi", {"5", "6"}, [&](const std::vector<std::string>&) { called = true; }, [&] { called = true; },
        [&] { called = true; });
    EXPECT_EQ(taken, (std::vector<std::string>{"5", "6"}));
    EXPECT_FALSE(called);

    Json request = Json::parse(R"({"command":"up","uid":"1"})");
    _network->sigIt(request);
    // The request is left unsigned: no "sig" entry is added to it.
    EXPECT_FALSE(request.contains("sig"));
    EXPECT_EQ(_network->getUserNetworkId(), "1");
    EXPECT_EQ(_network->referrer(), 0);
    EXPECT_EQ(_network->loginData(), "");
}

TEST_F(NoNetworkTest, ItsQuietMembersDoNothingAndSettingsCallBackAtOnce)
{
    int answers = 0;
    int settings = 0;
    _network->setUserStatus("status_playing", [&](bool) { ++answers; });
    _network->sendNoticeOnWall("1", "A harvest!", 0, 0, [&] { ++answers; });
    _network->showInviteWindow("Come");
    _network->uploadToAlbum("Look!", "album", [&] { ++answers; });
    _network->getUserGroups("1", [&] { ++answers; });
    _network->showPaymentBox(3, 30);
    _network->showEarnPaymentBox();
    _network->getUserSettings([&] { ++settings; });
    // Checked before any frame runs, because the settings callback must come inside the call. The
    // other callbacks are checked after 20 frames, so that a delayed answer would be noticed too.
    EXPECT_EQ(settings, 1);
    runFrames(20);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0U);
    EXPECT_TRUE(_store->orders().empty());
    EXPECT_TRUE(_toasts.empty());
}

TEST(NoNetworkLanguageTest, RussianOnlyForRussianSystems)
{
    // A plain prefix test would not do: "rus" starts with "ru" but gives "en", while "ru_RU.UTF-8"
    // gives "ru". An empty name falls back to English.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ru", "ru"}, {"ru_RU.UTF-8", "ru"}, {"uk", "en"}, {"uk_UA.UTF-8", "en"}, {"C", "en"},
        {"", "en"},   {"rus", "en"},
    };
    for (const auto& [system, language] : cases) {
        EXPECT_EQ(NoNetwork::languageFor(system), language) << system;
    }
}

TEST_F(NoNetworkTest, ReadyOnTheRegistryBusAfterItsDelay)
{
    int ready = 0;
    // The dispatcher receives a raw pointer, so this local keeps the listener's object alive until
    // the last frame of the test.
    auto counter = pf::make<pf::EventDispatcher>();
    ZelSocApi::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::API_READY), counter.get(),
                                                    [&ready](pf::EventDispatcher&, pf::Event&) { ++ready; });
    // The event must come after frame 5 and by frame 15. The further 20 frames show that it is not
    // repeated.
    runFrames(5);
    EXPECT_EQ(ready, 0);
    runFrames(10);
    EXPECT_EQ(ready, 1);
    runFrames(20);
    EXPECT_EQ(ready, 1);
}

// No useServer() call comes first, so the connection probe fails and the order ends before the
// store. The player gets a toast instead, and neither a completion nor a sale is recorded.
TEST_F(NoNetworkTest, OfflineOrderShowsToastAndCallsNothing)
{
    order("coins_pack_2");
    EXPECT_TRUE(_completed.empty());
    EXPECT_TRUE(_store->orders().empty());
    EXPECT_EQ(sales(), 0);
    ASSERT_FALSE(_toasts.empty());
    EXPECT_EQ(_toasts.back(), "{no_conn_label}");
}

TEST_F(NoNetworkTest, OnlineOrderCompletesThroughTheStoreOnly)
{
    useServer();
    int goldPacks = 0;
    // The hook itself checks the item name, so a call for any other item fails the test even if
    // the count happened to match.
    NoNetwork::onOrderSeedsComplete = [&goldPacks](const PaymentOrder& placed) {
        EXPECT_EQ(placed.itemName, "coins_pack_2");
        ++goldPacks;
    };

    order("coins_pack_2");
    ASSERT_EQ(_store->orders().size(), 1u);
    EXPECT_EQ(_store->orders()[0].item, "coins_pack_2");
    EXPECT_EQ(_store->orders()[0].type, "item");
    EXPECT_EQ(_completed, (std::vector<std::string>{"coins_pack_2/item/callback"}));
    EXPECT_EQ(goldPacks, 1);
    EXPECT_EQ(sales(), 1);
    // The price passed to the order, 3, is reported as text with its currency. The last field is
    // the client id, which is empty here.
    EXPECT_EQ(_tracker->events().back(), (hd::test::FakeTracker::AppEvent{"Sale", "3", "USD", ""}));
    EXPECT_FALSE(_network->pendingOrder().has_value());

    // This item completes and counts as a sale but does not reach the gold pack hook, so goldPacks
    // stays at 1 while the other two counts rise to 2.
    order("wheelRoll_777");
    EXPECT_EQ(_completed.size(), 2u);
    EXPECT_EQ(goldPacks, 1);
    EXPECT_EQ(sales(), 2);

    // A refused order still shows up among the store's orders, hence 3, but it triggers no
    // callback, hook or sale event.
    _store->setFailure("cancelled");
    order("coins_pack_3");
    EXPECT_EQ(_store->orders().size(), 3u);
    EXPECT_EQ(_completed.size(), 2u);
    EXPECT_EQ(goldPacks, 1);
    EXPECT_EQ(sales(), 2);
}

TEST_F(NoNetworkTest, ANetworksPaidGoldPackCompletesOnceAlsoWhenItsAdapterIsGoneAndARefusalEndsTheWait)
{
    useServer();
    int goldPacks = 0;
    int waitsEnded = 0;
    NoNetwork::onOrderSeedsComplete = [&goldPacks](const PaymentOrder&) { ++goldPacks; };
    ConnectionLinks::hideWaitOverlay = [&waitsEnded] { ++waitsEnded; };
    std::vector<std::string> placed;
    hd::Main::ADX_CLIENTID = "client-7";
    auto vk = pf::make<VKMNetwork>();
    // The second order is placed before any frame runs, so the first is still pending and the
    // second is dropped. The adapter is then released with the order open, so completion must not
    // depend on the adapter being alive.
    vk->showPaymentOrOrderBox(4, 0, "coins_pack_2", "item",
                              [&placed](const PaymentOrder& order) { placed.push_back(order.itemName); });
    vk->showPaymentOrOrderBox(3, 0, "coins_pack_3", "item", {});
    vk.reset();
    runFrames(30);
    ASSERT_EQ(_store->orders().size(), 1u) << "a second order while one is pending is dropped";
    EXPECT_EQ(placed, std::vector<std::string>{"coins_pack_2"});
    EXPECT_EQ(goldPacks, 1);
    // A paid order does not call the overlay hook; only the refusals further down do.
    EXPECT_EQ(waitsEnded, 0);
    // The tracker hears the sale's price, in dollars, with the client id.
    ASSERT_EQ(_tracker->events().size(), 1u);
    EXPECT_EQ(_tracker->events()[0], (hd::test::FakeTracker::AppEvent{"Sale", "4", "USD", "client-7"}));
    // The client id is a static shared with the other tests, which expect an empty last field in
    // their sale events.
    hd::Main::ADX_CLIENTID.clear();

    _store->setFailure("cancelled");
    // Both orders reach the store and are refused, so its total goes from 1 to 3 while the placed
    // and goldPacks counts stay as they were.
    for (const pf::Ref<SocApiNetwork>& network :
         std::vector<pf::Ref<SocApiNetwork>>{pf::make<OKMNetwork>(), pf::make<MMMNetwork>()}) {
        network->showPaymentOrOrderBox(3, 0, "coins_pack_2", "item",
                                       [&placed](const PaymentOrder& order) { placed.push_back(order.itemName); });
        runFrames(30);
    }
    EXPECT_EQ(_store->orders().size(), 3u);
    EXPECT_EQ(placed.size(), 1u);
    EXPECT_EQ(goldPacks, 1);
    EXPECT_EQ(waitsEnded, 2) << "each refusal takes the wait overlay away";
    // The hook captures the local waitsEnded by reference, so it must not outlive this test.
    ConnectionLinks::hideWaitOverlay = {};
}

// The same rule for the adapter without a network: the open order keeps its callback after the
// adapter is released, and the store's answer still reaches it.
TEST_F(NoNetworkTest, PaidOrderCompletesAfterTheAdapterIsReplaced)
{
    useServer();
    _network->showPaymentOrOrderBox(3, 0, "vip_4", "item",
                                    [this](const PaymentOrder& placed) { _completed.push_back(placed.itemName); });
    _network.reset();
    runFrames(30);
    EXPECT_EQ(_completed, (std::vector<std::string>{"vip_4"}));
}

TEST_F(NoNetworkTest, ThePhoneAdaptersOrderBoxesSecondHalfOrdersAnItemAndMailRuCountsItsRevenue)
{
    useServer();
    const std::string key = "0123456789abcdef0123456789abcdef";
    hd::test::CollectorPeer collector({key, {}});
    // Starting from a copy of the current settings keeps the other entries and replaces just the
    // collector address and the key.
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), collector.collectorUrl());
    settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), key);
    pf::DeploymentSettings::setCurrent(settings);
    VexiloApiWrapperMobile::resetForTests();
    // The wrapped call lets one loop drive three concrete adapter types. Each lambda captures its
    // reference by value and so holds its adapter for as long as the list exists.
    struct Adapter {
        const char* name;
        pf::Ref<SocApiNetwork> network;
        std::function<void(const std::string&, SocApiNetwork::OrderCallback)> showOrderBox;
    };
    auto vk = pf::make<VKMNetwork>();
    auto ok = pf::make<OKMNetwork>();
    auto mm = pf::make<MMMNetwork>();
    const std::vector<Adapter> adapters = {
        {"vk", vk,
         [vk](const std::string& item, SocApiNetwork::OrderCallback done) { vk->showOrderBox(item, "item", done); }},
        {"ok", ok,
         [ok](const std::string& item, SocApiNetwork::OrderCallback done) { ok->showOrderBox(item, "item", done); }},
        {"mm", mm,
         [mm](const std::string& item, SocApiNetwork::OrderCallback done) { mm->showOrderBox(item, "item", done); }},
    };
    for (const Adapter& adapter : adapters) {
        SCOPED_TRACE(adapter.name);
        // The name differs per adapter, so the checks on the last order and last completion cannot
        // be met by the previous adapter's result.
        const std::string item = std::string("wheelRoll_777_") + adapter.name;
        adapter.showOrderBox(item, [this](const PaymentOrder& placed) {
            _completed.push_back(placed.itemName + "/" + placed.itemType);
        });
        runFrames(30);
        ASSERT_FALSE(_store->orders().empty());
        EXPECT_EQ(_store->orders().back().item, item);
        EXPECT_EQ(_store->orders().back().type, "item");
        EXPECT_EQ(_completed.back(), item + "/item");
    }
    EXPECT_EQ(_completed.size(), 3U);
    EXPECT_EQ(sales(), 3);

    // Mail.ru reports each paid order's price, in cents, to the analytics; the others do not.
    mm->showPaymentOrOrderBox(4, 0, "coins_pack_2", "item", {});
    ASSERT_TRUE(runUntil([&] { return collector.messages("mtu").size() == 2; }));
    // The extra frames give an unexpected third message time to arrive before the count is checked
    // again.
    runFrames(10);
    const std::vector<hd::test::CollectorMessage> revenue = collector.messages("mtu");
    ASSERT_EQ(revenue.size(), 2U);
    EXPECT_EQ(revenue[0].param("v"), "0");
    EXPECT_EQ(revenue[1].param("v"), "400");
    EXPECT_EQ(revenue[1].param("tu"), "direct");
}

class PhoneAdapterStaticsTest : public NetTest {};

TEST_F(PhoneAdapterStaticsTest, TheApplicationIdsAreTheLoginsSettingsAndOkSendsTheSupportTicket)
{
    hd::test::LoopbackPeer peer;
    peer.reply("POST", "/ticket", hd::test::PeerReply::text("ok"));
    pf::DeploymentSettings settings;
    settings.set("vk.app_id", "51234");
    settings.set("mm.app_id", "70007");
    settings.set(ZelSocApi::SUPPORT_FORM_SETTING, peer.url("/ticket"));
    pf::DeploymentSettings::setCurrent(settings);
    EXPECT_EQ(VKMNetwork::APP_ID(), "51234");
    EXPECT_EQ(MMMNetwork::APP_ID(), "70007");

    ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
    Log::add("before the ticket");
    OKMNetwork::submit_to_support("Ann Baker", "ann@example.invalid");
    ASSERT_TRUE(runUntil([&] { return peer.requestCount() == 1; }));
    const hd::test::PeerRequest ticket = peer.requests()[0];
    // Returns a marker for a part that was not sent, so a missing part is not mistaken for one
    // sent empty.
    auto part = [&](std::string_view name) {
        for (const hd::test::PeerPart& each : ticket.parts) {
            if (each.name == name) {
                return each.content;
            }
        }
        return std::string("<none>");
    };
    EXPECT_EQ(part("ticketfullname"), "Ann Baker");
    EXPECT_EQ(part("ticketemail"), "ann@example.invalid");
    EXPECT_EQ(part("custom_socialnetwork"), ZelSocApi::OKMOBILE);
    EXPECT_NE(part("custom_log").find("before the ticket"), std::string::npos);
    // The peer can count the request before the client has handled the reply, so the log is
    // awaited too. Only then are the settings replaced, with the first ticket fully finished.
    ASSERT_TRUE(
        runUntil([] { return Log::getInstance().getLog().find("submit_to_support:: sent") != std::string::npos; }));

    // A deployment without the form sends nothing and says so.
    pf::DeploymentSettings::setCurrent({});
    OKMNetwork::submit_to_support("Ann Baker", "ann@example.invalid");
    runFrames(5);
    // The count stays at the one request from the first ticket, and nothing is left pending. The
    // log must show the warning about the form and no failure, since no sending was tried.
    EXPECT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0u);
    EXPECT_NE(Log::getInstance().getLog().find("W submit_to_support:: no support form\n"), std::string::npos);
    EXPECT_EQ(Log::getInstance().getLog().find("submit_to_support:: failed"), std::string::npos) << "nothing went out";
}
