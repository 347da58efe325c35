/*
 * Drives logins through ZelSocApi and checks what they leave in static state: the active network
 * code, the adapter, the profile, both friend lists and the analytics id. Tests register adapter
 * factories by network code, call init, then advance frames until its callback fires, because a
 * login finishes over several frames. Registry events are collected in a list that outlives each
 * test object, so setup and teardown have to stay paired. Deployment settings are put in place
 * before the login that depends on them.
 */
#include "NetFixture.h"

#include "net/socialapi/Networks/WallPostImageType.h"

#include "Main.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "statistics/AnalyticsLinks.h"
#include "utils/CRC32.h"

using hd::test::FakeSocialNetwork;

/// The registry of the active network, with the registry's answers installed into the server link.
class Registry : public NetTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because it resets the server link; links and listeners added
        // before that reset could be lost to it.
        NetTest::SetUp();
        ZelSocApi::installLinks();
        for (std::string_view type :
             {NetworkEvent::FRIENDS_LIST_LOADED, NetworkEvent::INIT_OK, NetworkEvent::FRIENDS_APP_LIST_LOADED}) {
            // The listener is a static member, so the same function pointer can be handed back in
            // TearDown to remove it.
            ZelSocApi::GLOBAL_DISPATCHER().addEventListener(type, &Registry::record);
        }
    }
    void TearDown() override
    {
        for (std::string_view type :
             {NetworkEvent::FRIENDS_LIST_LOADED, NetworkEvent::INIT_OK, NetworkEvent::FRIENDS_APP_LIST_LOADED}) {
            ZelSocApi::GLOBAL_DISPATCHER().removeEventListener(type, &Registry::record);
        }
        // The list is a function-local static shared by the tests of this class; without clearing
        // it, the exact event sequence expected by a later test would start with leftovers.
        events().clear();
        NetTest::TearDown();
    }

    static std::vector<std::string>& events()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static void record(pf::Event& event) { events().push_back(event.type()); }

    /// A network whose adapter is a fresh double for every login, with these friends.
    static void offer(std::string_view code, std::string userId, std::vector<std::string> playing,
                      std::vector<std::pair<std::string, std::string>> all, bool emptyProfile = false)
    {
        // Captures by value because the factory runs at login, after the arguments of offer are
        // gone. Each call builds a new adapter, so a pointer taken before a login does not refer
        // to the adapter made by the next one.
        ZelSocApi::setAdapterFactory(code, [=](const Json&) {
            auto adapter = pf::make<FakeSocialNetwork>(userId);
            adapter->appFriends = playing;
            adapter->allFriends = all;
            adapter->emptyProfile = emptyProfile;
            return adapter;
        });
    }

    /// A key without a collector: the analytics facade takes the user id and sends nothing.
    static void useAnalyticsKey()
    {
        pf::DeploymentSettings settings;
        settings.set("analytics.api_key", "0123456789abcdef0123456789abcdef");
        pf::DeploymentSettings::setCurrent(settings);
    }

    // Returns false if the completion callback has not fired within 60 frames. True means only
    // that the chain finished, not that the requested code became active: "zz" finishes too, but
    // on "no".
    bool initTo(const std::string& code)
    {
        bool done = false;
        ZelSocApi::init(Json{{"network", code}}, {}, [&done] { done = true; });
        return runUntil([&done] { return done; }, 60);
    }
};

TEST_F(Registry, AnOfflineStartRunsTheWholeChainOnceTheAdapterIsReady)
{
    useAnalyticsKey();
    int ticks = 0;
    auto counter = pf::make<pf::Object>();
    // The counter object serves only as the listener's owner, the handle by which it is removed at
    // the end. That removal matters because the lambda refers to a local variable.
    pf::Runtime::instance().addEventListener(std::string(Main::PRELODER), counter.get(),
                                             [&ticks](pf::Object&) { ++ticks; });
    bool done = false;
    ZelSocApi::init(Json::object(), {}, [&done] { done = true; });
    ASSERT_TRUE(ZelSocApi::api());
    EXPECT_EQ(ZelSocApi::network_user_id(), "1");
    runFrames(3);
    EXPECT_FALSE(done) << "the offline adapter is ready only after 300 ms";
    ASSERT_TRUE(runUntil([&done] { return done; }, 60));
    // The order is part of the expectation: all friends first, then init_ok, then the friends who
    // play.
    EXPECT_EQ(events(), (std::vector<std::string>{"friends_list_loaded", "init_ok", "friends_app_list_loaded"}));
    EXPECT_EQ(ticks, ZelSocApi::PROGRESS_TICKS);
    ASSERT_TRUE(ZelSocApi::socApiUser());
    EXPECT_EQ(ZelSocApi::socApiUser()->first_name, "Player");
    EXPECT_EQ(User::player().socData, ZelSocApi::socApiUser());
    // The analytics key was set at the start, so the missing id comes from playing without a
    // network and not from a missing key.
    EXPECT_FALSE(VexiloApiWrapperMobile::instance().userId()) << "no user information is sent without a network";
    pf::Runtime::instance().removeListenersOf(counter.get());
}

TEST_F(Registry, ACodeThatNoNetworkHasIsPlayedAsNoNetwork)
{
    // "vk" is refused even though it is the beginning of the phone code "vkm"; codes have to match
    // in full.
    for (const std::string code : {"zz", "../x", "vk", ""}) {
        ASSERT_TRUE(initTo(code)) << code;
        EXPECT_EQ(ZelSocApi::network, "no") << code;
        EXPECT_NE(dynamic_cast<NoNetwork*>(ZelSocApi::api().get()), nullptr) << code;
    }
    save()["user"]["level"] = 9;
    Connection::save(save());
    EXPECT_EQ(JsonRead::intAt(Connection::load("no")["user"], "level"), 9) << "the offline store is the one played";
    // No factory is offered for "okm" here. Either outcome passes, a login that does not finish or
    // one that ends on another code; initTo stands first so that the code is read after the
    // attempt.
    EXPECT_FALSE(initTo("okm") && ZelSocApi::network == "okm") << "a network without its adapter is not played";
    EXPECT_EQ(ZelSocApi::network, "no");
}

TEST_F(Registry, AnotherNetworksLoginReplacesBothFriendListsAndItsOwnProfileIsKept)
{
    useAnalyticsKey();
    offer("vkm", "v1", {"v2"}, {{"v2", "Vera"}, {"v3", "Vlad"}});
    // The last argument makes this adapter answer with an empty profile, which is what leaves "v1"
    // in place after the second login.
    offer("okm", "o1", {"o2"}, {{"o2", "Olga"}}, true);
    ASSERT_TRUE(initTo("vkm"));
    EXPECT_EQ(FriendsAppList::appFriends(), std::vector<std::string>{"v2"});
    EXPECT_EQ(FriendsAllList::allFriends().size(), 2u);
    ASSERT_TRUE(ZelSocApi::socApiUser());
    EXPECT_EQ(ZelSocApi::socApiUser()->network_id, "v1");
    EXPECT_EQ(VexiloApiWrapperMobile::instance().userId().value_or(""), std::to_string(CRC32::checkSum("v1")));

    ASSERT_TRUE(initTo("okm"));
    EXPECT_EQ(FriendsAppList::appFriends(), std::vector<std::string>{"o2"});
    ASSERT_EQ(FriendsAllList::allFriends().size(), 1u);
    EXPECT_EQ(FriendsAllList::allFriends()[0]->first_name, "Olga");
    EXPECT_EQ(ZelSocApi::socApiUser()->network_id, "v1") << "an empty profile answer keeps the one before";
    EXPECT_EQ(ConnectionLinks::friendsList(), "o2");
    EXPECT_TRUE(RecordLinks::isFriend("o2"));
    // "v3" was in the first network's full list, so this would fail if the lists were merged
    // instead of replaced.
    EXPECT_FALSE(RecordLinks::isFriend("v3"));
}

TEST_F(Registry, ALateAnswerOfAReplacedAdapterGoesOnWithTheActiveOne)
{
    auto held = pf::make<FakeSocialNetwork>("h1");
    held->answerLater = true;
    // Unlike offer, this factory hands out one shared adapter, so the test can release the very
    // answer that the login is waiting for.
    ZelSocApi::setAdapterFactory("vkm", [held](const Json&) { return held; });
    offer("okm", "o1", {"o2"}, {});
    int inits = 0;
    ZelSocApi::init(Json{{"network", "vkm"}}, {}, [&inits] { ++inits; });
    // The second login must not start until the first adapter holds a request, otherwise there
    // would be no late answer to release.
    ASSERT_TRUE(runUntil([&held] { return held->holding(); }, 30));
    ZelSocApi::init(Json{{"network", "okm"}}, {}, [&inits] { ++inits; });
    ASSERT_TRUE(runUntil([&inits] { return inits == 1; }, 60));
    held->release();
    // No frames run between the release and this check, so the second chain has to complete inside
    // release.
    EXPECT_EQ(inits, 2) << "the replaced adapter's profile still runs a chain, on the active adapter";
    EXPECT_EQ(FriendsAppList::appFriends(), std::vector<std::string>{"o2"});
    // The friend list comes from the active adapter, but the profile is the one that arrived last,
    // from the replaced adapter.
    EXPECT_EQ(ZelSocApi::socApiUser()->network_id, "h1");
}

TEST_F(Registry, TheAnalyticsIdIsTheDecimalCrcOfTheUserId)
{
    // This is the standard CRC-32 check value; 0xCBF43926 is 3421780262 in decimal, the string
    // expected below.
    EXPECT_EQ(CRC32::checkSum("123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32::checkSum(""), 0u);
    EXPECT_EQ(ZelSocApi::VX_network_user_id(), "") << "no adapter and no uid in the save";
    EXPECT_EQ(ZelSocApi::VX_network_user_id(std::string("123456789")), "3421780262");
    save()["user"]["uid"] = "123456789";
    Connection::save(save());
    EXPECT_EQ(ZelSocApi::VX_network_user_id(), "3421780262");
    // The save still holds uid "123456789", so this also shows that the adapter's user id wins
    // over the saved one. The two bytes are a single non-ASCII letter in UTF-8.
    ZelSocApi::setApi(pf::make<FakeSocialNetwork>("\xd0\xaf"));
    EXPECT_EQ(ZelSocApi::VX_network_user_id(), std::to_string(CRC32::checkSum("\xd0\xaf")));
    EXPECT_EQ(AnalyticsLinks::userIdOf(), ZelSocApi::VX_network_user_id());
}

TEST_F(Registry, WebPredicatesNeverHoldForPhoneCodesAndNoSignsNothing)
{
    pf::DeploymentSettings settings;
    settings.set("signing_suffix", "k3y");
    settings.set("network.vkm.group_url", "https://community.example.org/harrowdell");
    settings.set("network.vkm.group_id", "42");
    pf::DeploymentSettings::setCurrent(settings);
    offer("vkm", "v1", {}, {});
    ASSERT_TRUE(initTo("vkm"));
    EXPECT_EQ(ZelSocApi::APP_GROUP_URL, "https://community.example.org/harrowdell");
    EXPECT_EQ(ZelSocApi::APP_GROUP_ID, "42");
    EXPECT_FALSE(ZelSocApi::isVK() || ZelSocApi::isOK() || ZelSocApi::isMM() || ZelSocApi::isFb());
    // The active code "vkm" starts with the web code, yet isVK is false above, so the predicates
    // do not go by the prefix.
    EXPECT_EQ(ZelSocApi::network.substr(0, 2), ZelSocApi::VK);

    ASSERT_TRUE(initTo("no"));
    EXPECT_EQ(ZelSocApi::APP_GROUP_URL, "https://community.example.org/harrowdell") << "left as it was";
    Json request = {{"act", "up"}, {"user_id", "1"}};
    ZelSocApi::api()->sigIt(request);
    EXPECT_FALSE(request.contains("sig"));
}

TEST_F(Registry, TheStartParametersGiveTheWebMembersAndTheSpecialBonusIsPostedThroughTheAdapter)
{
    struct Case {
        Json flashvars;
        const char* referrer;
        const char* http;
        const char* secret;
        const char* advId;
    };
    // The advertising id is the referrer's part after the first underscore: "menu_77" gives "77"
    // and "ad_1_2" gives "1_2". "wall" has no underscore, and there the id comes from adv_id. The
    // scheme is "https" unless http is given.
    const Case cases[] = {
        {Json::object(), "", "https", "", ""},
        {Json{{"referrer", "menu_77"}, {"http", "http"}, {"secret", "s3"}}, "menu_77", "http", "s3", "77"},
        {Json{{"referrer", "wall"}, {"adv_id", "a9"}}, "wall", "https", "", "a9"},
        {Json{{"referrer", "ad_1_2"}}, "ad_1_2", "https", "", "1_2"},
    };
    for (const Case& c : cases) {
        ZelSocApi::flashvars = c.flashvars;
        EXPECT_EQ(ZelSocApi::getVkReferrer(), c.referrer) << c.flashvars;
        EXPECT_EQ(ZelSocApi::getHttp(), c.http) << c.flashvars;
        EXPECT_EQ(ZelSocApi::privateKey(), c.secret) << c.flashvars;
        EXPECT_EQ(ZelSocApi::advId(), c.advId) << c.flashvars;
    }
    // The start parameters are static, so the last case's referrer would otherwise still be set
    // during the login below.
    ZelSocApi::flashvars = Json::object();

    offer("vkm", "v1", {}, {});
    ASSERT_TRUE(initTo("vkm"));
    // Fetched after the login, since that is when the factory creates the adapter. The reference
    // cast throws if another adapter type is active.
    auto& adapter = dynamic_cast<FakeSocialNetwork&>(*ZelSocApi::api());
    int posted = 0;
    RecordLinks::postSpecialBonus([&posted] { ++posted; });
    ASSERT_EQ(adapter.posts.size(), 1u);
    EXPECT_EQ(adapter.posts[0].userId, "v1");
    EXPECT_EQ(adapter.posts[0].image, WallPostImageType::SPECIAL_BONUS.id);
    // The double keeps the success callback with the post, so the test plays the network's
    // confirmation itself and sees it reach the caller once.
    adapter.posts[0].onSuccess();
    EXPECT_EQ(posted, 1);
}
