/*
 * Follows purchases and friend requests from the Connection call to their end: the gold in the
 * player and in the save, the commands the peer server received and the callback that was run. The
 * fixture points several ConnectionLinks at counters, so a wait overlay left standing or a gold
 * bank opened can be seen. Orders and requests on the fake social network wait in lists until the
 * test completes or cancels them through their stored callbacks. Server answers take frames, so
 * checks wait with runUntil, and runFrames shows that nothing more follows.
 */
#include "NetFixture.h"

#include "data/Booster.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "tests/support/FakeStore.h"
#include "tests/support/FakeTracker.h"

using hd::test::FakeSocialNetwork;
using hd::test::GameServerPeer;
using hd::test::PeerReply;
using hd::test::ReceivedCommand;

/// Purchases for gold, store orders and friend requests, against the peer's probe and game server.
class Shop : public NetTest {
protected:
    // The base set-up has to come first. The counters start at zero for every test, since the
    // framework builds a new fixture object for each one.
    void SetUp() override
    {
        NetTest::SetUp();
        ZelSocApi::installLinks();
        SeedPacksList::initList(hd::test::shippedData("gold_packs.json"));
        ConnectionLinks::showWaitOverlay = [this] { ++_overlay; };
        // Sets the counter to 0 instead of lowering it by one, so 0 means that the overlay is gone
        // however often it was shown before.
        ConnectionLinks::hideWaitOverlay = [this] { _overlay = 0; };
        ConnectionLinks::showGoldBank = [this] { ++_banks; };
        // Keeps just the id of the purchase to be offered again; the function passed along with it
        // is dropped.
        ConnectionLinks::setLastOrder = [this](const std::string& id, std::function<void()>) { _remembered = id; };
    }

    // The cast is to a reference, so it throws when another network is installed, as it is in
    // StoreOrders. Tests there cannot use this.
    FakeSocialNetwork& network() { return dynamic_cast<FakeSocialNetwork&>(*ZelSocApi::api()); }

    // Brings the save and the player object to the same amount, since purchases look at both.
    // addCoins takes a difference: going from 50 to 59 adds 9, and from 59 to 58 adds -1.
    static void giveGold(int coins)
    {
        Json& local = save();
        local["user"]["coins"] = coins;
        Connection::save(local);
        User::player().addCoins(coins - User::player().coins());
    }

    // Picks the commands with one act, so a test can count them while others arrive in between.
    // The result holds copies and does not grow with later commands.
    std::vector<ReceivedCommand> commandsOf(const GameServerPeer& server, const std::string& act) const
    {
        std::vector<ReceivedCommand> found;
        for (const auto& command : server.commands()) {
            if (command.act == act) {
                found.push_back(command);
            }
        }
        return found;
    }

    int _overlay = 0;
    int _banks = 0;
    std::string _remembered;
};

// Walks one booster through the outcomes of an online purchase: accepted, too little gold, refused
// by the server, and a failed request. The failures add up in one list, so its size tells when
// each step has ended.
TEST_F(Shop, OnlineABoosterIsBoughtOnTheServerOrTheGoldBankOpens)
{
    GameServerPeer& server = useServer();
    server.onCommand("buy_booster", [](const nlohmann::json&) { return nlohmann::json{{"buy_status", "ok"}}; });
    ASSERT_TRUE(probe());
    pf::Ref<Booster> pick = ShopListItems::getInstance().getBoosterById("2");
    ASSERT_TRUE(pick);
    ASSERT_EQ(Connection::purchasePrice(*pick), 59);
    // Exactly the price, which is the smallest amount that has to be enough.
    giveGold(59);
    int bought = 0;
    std::vector<Connection::PurchaseFailure> failures;
    auto onFail = [&failures](Connection::PurchaseFailure why) { failures.push_back(why); };
    Connection::buyBoosterForSeeds(
        pick, [&bought] { ++bought; }, onFail);
    ASSERT_TRUE(runUntil([&bought] { return bought == 1; }));
    ASSERT_EQ(commandsOf(server, "buy_booster").size(), 1u);
    const nlohmann::json sent = commandsOf(server, "buy_booster")[0].request;
    EXPECT_EQ(sent["booster_id"], "2");
    // The stock id is sent for a discounted booster only, as the third purchase below shows.
    EXPECT_FALSE(sent.contains("stock_id"));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(_overlay, 0);

    // One coin short of 59. The purchase stops before any request, so the count of buy_booster
    // commands stays at 1, and the gold bank opens with the booster remembered.
    giveGold(58);
    Connection::buyBoosterForSeeds(
        pick, [&bought] { ++bought; }, onFail);
    ASSERT_TRUE(runUntil([&failures] { return !failures.empty(); }));
    EXPECT_EQ(failures.back(), Connection::PurchaseFailure::NotEnoughGold);
    EXPECT_EQ(_banks, 1);
    EXPECT_EQ(_remembered, "2");
    EXPECT_EQ(commandsOf(server, "buy_booster").size(), 1u);

    giveGold(500);
    pick->discount_price = 40;
    pick->stock_id = 7;
    // This answer carries a user record but no buy_status. It is well formed, yet it must not
    // count as a purchase.
    server.onCommand("buy_booster", [](const nlohmann::json&) { return nlohmann::json{{"user", {{"coins", 500}}}}; });
    Connection::buyBoosterForSeeds(
        pick, [&bought] { ++bought; }, onFail);
    ASSERT_TRUE(runUntil([&failures] { return failures.size() == 2; }));
    EXPECT_EQ(failures.back(), Connection::PurchaseFailure::Refused) << "a reply without \"ok\" is a refusal";
    EXPECT_EQ(commandsOf(server, "buy_booster").back().request["stock_id"], 7);

    server.misbehave(PeerReply::error());
    Connection::buyLevelBooster(
        pick, [&bought] { ++bought; }, onFail);
    ASSERT_TRUE(runUntil([&failures] { return failures.size() == 3; }));
    // A request that fails is reported apart from a refusal, so the caller can tell a server error
    // from a server that said no.
    EXPECT_EQ(failures.back(), Connection::PurchaseFailure::Failed);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(_overlay, 0) << "every failure takes the wait overlay away";
}

// Without the server the device itself takes the gold. The in-level price comes from
// getLevelPrice, and short gold must leave both the coins and the booster count alone.
TEST_F(Shop, OfflineTheShownPriceIsChargedAndShortGoldIsReported)
{
    Connection::auth();
    pf::Ref<Booster> locust = ShopListItems::getInstance().getBoosterById("3");
    ASSERT_TRUE(locust);
    giveGold(100);
    // Reads the count from the save and not from the records, and gives 0 when there is no entry.
    // The id is compared as text, the way textAt delivers it.
    auto countOf = [] {
        for (const Json& entry : save()["user_boosters"]) {
            if (JsonRead::textAt(entry, "booster_id") == "3") {
                return JsonRead::intAt(entry, "count");
            }
        }
        return 0;
    };
    const int before = countOf();
    bool bought = false;
    Connection::buyLevelBooster(locust, [&bought] { bought = true; });
    ASSERT_TRUE(runUntil([&bought] { return bought; }));
    EXPECT_EQ(User::player().coins(), 100 - locust->getLevelPrice());
    EXPECT_EQ(countOf(), before) << "a booster bought inside a level is used at once";

    giveGold(10);
    bool short_ = false;
    // The completion is left empty on purpose: a purchase has to work without one.
    Connection::buyBoosterForSeeds(locust, {}, [&short_](Connection::PurchaseFailure why) {
        short_ = why == Connection::PurchaseFailure::NotEnoughGold;
    });
    ASSERT_TRUE(runUntil([&short_] { return short_; }));
    EXPECT_EQ(_banks, 1);
    EXPECT_EQ(User::player().coins(), 10);

    // Inside a level too.
    short_ = false;
    // The completion would set bought to false. The flag is still true from the first purchase, so
    // finding it true afterwards proves that this completion did not run.
    Connection::buyLevelBooster(
        locust, [&bought] { bought = false; },
        [&short_](Connection::PurchaseFailure why) { short_ = why == Connection::PurchaseFailure::NotEnoughGold; });
    ASSERT_TRUE(runUntil([&short_] { return short_; }));
    EXPECT_TRUE(bought);
    EXPECT_EQ(User::player().coins(), 10);
    EXPECT_EQ(countOf(), before);
}

/// On "no" the device's store sells the gold packs.
class StoreOrders : public Shop {
protected:
    void SetUp() override
    {
        Shop::SetUp();
        _store = std::make_shared<hd::test::FakeStore>();
        pf::DeviceServices::setStore(_store);
        // The peer is there and its addresses are known, so a test can prove that no command was
        // sent, rather than that none could be.
        _server = std::make_unique<GameServerPeer>();
        Connection::getUrlsFromJson(_server->configuration());
        // The network has to be in place before auth(), so that the login already runs on it.
        ZelSocApi::setApi(pf::make<NoNetwork>());
        Connection::auth();
    }
    std::shared_ptr<hd::test::FakeStore> _store;
};

TEST_F(StoreOrders, ABoughtPackGivesItsGoldOnceAndKeepsItOverARestart)
{
    ASSERT_EQ(User::player().coins(), 50);
    int completions = 0;
    Connection::buyCoinsPack("240", [&completions] { ++completions; });
    ASSERT_TRUE(runUntil([&completions] { return completions == 1; }));
    ASSERT_EQ(_store->orders().size(), 1u);
    EXPECT_EQ(_store->orders()[0].item, "coins_pack_240");
    // 50 coins from the default save and 240 from the pack make 290.
    EXPECT_EQ(User::player().coins(), 290);
    // On a social network the "up" command is repeated up to 120 frames after an order. Running
    // 130 frames shows that neither a late command nor a second credit follows here.
    runFrames(130);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(User::player().coins(), 290);
    EXPECT_TRUE(_server->commands().empty()) << "no \"up\" without a social network";
    // After this the coins have to come from what was stored, so the credit survives a restart.
    pf::NamedStore::closeAll();
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 290);

    _store->setFailure("cancelled");
    // Raised by hand so that its return to 0 shows the cancelled order ending the wait.
    _overlay = 1;
    Connection::buyCoinsPack("240", [&completions] { ++completions; });
    ASSERT_TRUE(runUntil([this] { return _store->orders().size() == 2 && _overlay == 0; }));
    // Gives a wrongly queued completion the time to run before the counts are checked.
    runFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(User::player().coins(), 290);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 290);
}

TEST_F(StoreOrders, ALateCompletionCreditsThePackItsOrderNames)
{
    // The pack last asked for and the pack in the completed order differ. The order decides: 50
    // and 650 make 700, not 290. Then, with no current pack at all, an order for 30 still brings
    // 730.
    Connection::_currPackid = "240";
    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_650", "item", {}, {}});
    EXPECT_EQ(User::player().coins(), 700);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 700);
    Connection::_currPackid.clear();
    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_30", "item", {}, {}});
    EXPECT_EQ(User::player().coins(), 730);
}

// An unknown pack or booster must place no order and charge nothing, but still take the wait
// overlay away and leave a line in the log.
TEST_F(StoreOrders, WhatTheCatalogueOrTheDeviceLacksIsNotOrderedAndTheWaitEnds)
{
    struct Case {
        const char* name;
        std::function<void()> buy;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a gold pack the list lacks", [] { Connection::buyCoinsPack("7"); },
         "W buyCoinsPack:: no such pack or no network 7\n"},
        {"a booster the catalogue lacks", [] { Connection::emulateBuy("nope"); }, "W emulateBuy:: no such item nope\n"},
    };
    for (const Case& c : cases) {
        _overlay = 1;
        c.buy();
        ASSERT_TRUE(runUntil([this] { return _overlay == 0; })) << c.name << ": the wait overlay stays";
        // The message alone would not show that this case wrote it, so each case has its own
        // expected line with the unknown id in it.
        EXPECT_NE(Log::getInstance().getLog().find(c.line), std::string::npos) << c.name;
        EXPECT_TRUE(_store->orders().empty()) << c.name;
        EXPECT_EQ(User::player().coins(), 50) << c.name;
        EXPECT_EQ(JsonRead::intAt(user(), "coins"), 50) << c.name;
    }
}

// The completed order normally leaves the gold to the server: the player stays at 50 and the game
// asks for the new state with "up". With the last argument true the device adds the gold itself.
TEST_F(Shop, OnASocialNetworkTheServerCreditsThePackUnlessTheDeviceMust)
{
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    giveGold(50);
    Connection::buyCoinsPack("240");
    ASSERT_EQ(network().orders.size(), 1u);
    EXPECT_EQ(network().orders[0].item, "coins_pack_240");
    EXPECT_EQ(network().orders[0].needReals, 5);
    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_240", "item", {}, {}});
    EXPECT_EQ(User::player().coins(), 50);
    // The last of the four commands comes 120 frames after the order, so the wait gets a limit of
    // 300.
    ASSERT_TRUE(runUntil([&] { return commandsOf(server, "up").size() == 4; }, 300));
    // Twenty more frames would let a fifth command show up.
    runFrames(20);
    EXPECT_EQ(commandsOf(server, "up").size(), 4u) << "now and 30, 60 and 120 frames later";

    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_100", "item", {}, {}}, true);
    // 50 and the pack's 100 make 150, in the player as well as in the save.
    EXPECT_EQ(User::player().coins(), 150);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 150);
    EXPECT_TRUE(JsonRead::truthyAt(save(), "lostNetOnSoc")) << "the next command carries the credited gold";
    // The second order sends its own four commands on top of the first four.
    ASSERT_TRUE(runUntil([&] { return commandsOf(server, "up").size() == 8; }, 300));
}

// A life is recorded in two steps: first the request goes to the social network, and just after
// its onOk are the friends locked, the command sent and the toast shown.
TEST_F(Shop, ALifeForThreeFriendsIsRecordedOnceTheNetworkSendsIt)
{
    GameServerPeer& server = useServer();
    std::vector<std::string> toasts;
    ConnectionLinks::showToast = [&toasts](const std::string& text, bool) { toasts.push_back(text); };
    std::vector<std::string> reported;
    // Returns at once with the ids handed to the network. The callback runs later and gets the ids
    // the network reports as sent, which may be fewer.
    const auto taken =
        Connection::sendRequestsToFriends({"a", "b", "c"}, Connection::FRIEND_REQUEST_SEND_LIFE, 1,
                                          [&reported](const std::vector<std::string>& sent) { reported = sent; });
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(toasts.empty()) << "a life is not sent before the network has taken it";
    ASSERT_EQ(network().requests.size(), 1u);
    EXPECT_FALSE(FriendsLock::instance().isLocked("a", 6));
    runFrames(5);
    EXPECT_TRUE(server.commands().empty());

    // The network confirms two of the three friends. The callback gets those two, but the server
    // command and the locks cover all three.
    network().requests[0].onOk({"a", "b"});
    ASSERT_TRUE(runUntil([&server] { return !server.commands().empty(); }));
    const nlohmann::json recorded = server.commands()[0].request;
    EXPECT_EQ(recorded["act"], "request_friends");
    EXPECT_EQ(recorded["uids"], "a,b,c");
    EXPECT_EQ(recorded["message"], "post_send_life");
    EXPECT_EQ(recorded["request_id"], 6);
    EXPECT_EQ(recorded["value"], 1);
    for (const char* id : {"a", "b", "c"}) {
        EXPECT_TRUE(FriendsLock::instance().isLocked(id, 6)) << id;
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(toasts.size(), 1u) << "the toast once the network took the request";

    // A life the player calls off on the network's dialog says nothing.
    Connection::friendRequest(
        "e", Connection::FRIEND_REQUEST_SEND_LIFE, 1, {}, [] {}, [] {});
    network().requests.back().onCancel();
    runFrames(5);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_FALSE(FriendsLock::instance().isLocked("e", 6));

    bool cancelled = false;
    Connection::friendRequest("d", Connection::FRIEND_REQUEST_INVITE, 1, {}, {}, [&cancelled] { cancelled = true; });
    network().requests.back().onCancel();
    runFrames(5);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(server.commands().size(), 1u) << "a cancelled request records nothing";
    // The same holds for an invitation: without a confirmed request there is no lock, here under
    // the id 1003.
    EXPECT_FALSE(FriendsLock::instance().isLocked("d", 1003));
}

// Two ways around the wait for the network: a request type that has no text, and
// friendRequestSendSeeds, which records the life without waiting for onOk.
TEST_F(Shop, ARequestWithoutTextAndALifeToOneFriendAreRecordedAtOnce)
{
    GameServerPeer& server = useServer();
    bool thanked = false;
    // Type 8 has an empty text key, so there is nothing to show on the network. The callback, the
    // lock and the command follow straight away.
    Connection::friendRequest("e", Connection::FRIEND_SEND_LIFE_THANKS, 1,
                              [&thanked](const std::vector<std::string>&) { thanked = true; });
    EXPECT_TRUE(network().requests.empty()) << "nothing without a text goes to the friend";
    EXPECT_TRUE(thanked);
    EXPECT_TRUE(FriendsLock::instance().isLocked("e", 8));
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 1; }));
    EXPECT_EQ(server.commands()[0].request["request_id"], 8);

    Connection::friendRequestSendSeeds("f", Connection::FRIEND_REQUEST_SEND_LIFE, 1);
    EXPECT_EQ(network().requests.size(), 1u);
    EXPECT_TRUE(FriendsLock::instance().isLocked("f", 6)) << "locked before the network's request completes";
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 2; }));
    // One friend goes out as request_friend with a friend_id, while several go out as
    // request_friends with a joined list of uids.
    EXPECT_EQ(server.commands()[1].request["act"], "request_friend");
    EXPECT_EQ(server.commands()[1].request["friend_id"], "f");

    Connection::friendRequestSendSeeds("g", Connection::FRIEND_REQUEST_SEND, 4);
    EXPECT_EQ(network().requests.size(), 1u) << "a booster to one friend has no network request";
}

TEST_F(Shop, EachFriendCommandRecordsItsFieldsOnTheServer)
{
    GameServerPeer& server = useServer();
    // The expected record names the fields to be checked; a command may carry others. An entry
    // without a send function stands for a further command caused by an earlier entry.
    struct Case {
        std::function<void()> send;
        nlohmann::json expected;
    };
    const std::vector<Case> cases = {
        {[] { Connection::friendRequestDailyBonus("f1", 3, 11); },
         {{"act", "request_friend"}, {"friend_id", "f1"}, {"request_id", 3}, {"value", 11}}},
        {[] {
             Connection::askLives({"a", "b"});
         },
         {{"act", "request_friends"},
          {"uids", "a,b"},
          {"message", "{post_ask_life}"},
          {"request_id", 3},
          {"value", 100}}},
        {[] { Connection::sendBoosterToFriends({"c"}, 4); },
         {{"act", "request_friends"},
          {"uids", "c"},
          {"message", "{post_send_booster_4}"},
          {"request_id", 3},
          {"value", 4}}},
        {[] { Connection::sendBoostersCountToFriend("d", 5, 2); },
         {{"act", "sendBoostersToFriend"}, {"uid", "d"}, {"value", "5"}, {"count", 2}}},
        {[] { Connection::sendBonusForLife("me", "e", 1, 3); },
         {{"act", "sendBonusForLife"},
          {"request_id", 4},
          {"uid", "me"},
          {"to_user_id", "e"},
          {"value", 1},
          {"count", 3}}},
        {[] {
             Connection::askForHelp({"g", "h"});
         },
         {{"act", "askForHelp"}, {"uids", "g,h"}, {"message", "{post_ask_for_help}"}, {"request_id", 2}}},
        {{}, {{"act", "request_friends"}, {"uids", "g,h"}, {"message", "{post_ask_for_help}"}, {"request_id", 2}}},
        {[] { Connection::inviteFriends({"i"}); }, {{"act", "invite"}, {"uids", "i"}, {"message", "{post_invite}"}}},
        {[] {
             Connection::sendMessageToFriends({"j", "k"}, "Cook with me");
         },
         {{"act", "sendNotify"}, {"uids", "j,k"}, {"message", "Cook with me"}}},
    };
    // Asking for help sends two commands, askForHelp and request_friends. The entry for the second
    // has no function of its own, so it is skipped here but still counted and looked for below.
    for (const Case& c : cases) {
        if (c.send) {
            c.send();
        }
    }
    // The commands go out each on its own: they may arrive in any order.
    ASSERT_TRUE(runUntil([&] { return server.commands().size() == cases.size(); }));
    // A copy, so that commands can be crossed off as they are matched.
    std::vector<ReceivedCommand> received = server.commands();
    for (const Case& c : cases) {
        const auto matches = [&c](const ReceivedCommand& command) {
            if (command.act != c.expected["act"]) {
                return false;
            }
            for (const auto& [key, value] : c.expected.items()) {
                // A missing field reads as null and therefore never equals an expected value. The
                // comparison keeps types apart: the text "5" does not match the number 5.
                if (key != "act" && command.request.value(key, nlohmann::json()) != value) {
                    return false;
                }
            }
            return true;
        };
        const auto found = std::find_if(received.begin(), received.end(), matches);
        ASSERT_NE(found, received.end()) << c.expected;
        // A matched command is taken out, so one command cannot satisfy two entries.
        received.erase(found);
    }
}

// Both purchases go through the network's order list with the price passed in, and the server
// hears of them when the order is done.
TEST_F(Shop, APaidVipAndAPaidSpinAreOrderedOnTheNetworkAndTheirCompletionReachesTheServer)
{
    GameServerPeer& server = useServer();
    int shopsHidden = 0;
    ConnectionLinks::hideShop = [&shopsHidden] { ++shopsHidden; };
    Connection::buyVip(7);
    ASSERT_EQ(network().orders.size(), 1u);
    EXPECT_EQ(network().orders[0].item, "vip_110");
    EXPECT_EQ(network().orders[0].type, "item");
    EXPECT_EQ(network().orders[0].needReals, 7);
    // Runs some frames so that a command sent too early would have arrived.
    runFrames(5);
    EXPECT_TRUE(server.commands().empty()) << "nothing before the order completes";
    network().orders[0].done(PaymentOrder{"vip_110", "item", {}, {}});
    EXPECT_EQ(shopsHidden, 1);
    ASSERT_TRUE(runUntil([&] { return commandsOf(server, "up").size() == 1; }));

    int spins = 0;
    Connection::buyWheelRoll(3, [&spins] { ++spins; });
    ASSERT_EQ(network().orders.size(), 2u);
    EXPECT_EQ(network().orders[1].item, "wheelRoll_777");
    EXPECT_EQ(network().orders[1].needReals, 3);
    network().orders[1].done(PaymentOrder{"wheelRoll_777", "item", {}, {}});
    EXPECT_EQ(spins, 1);
    ASSERT_TRUE(runUntil([&] { return commandsOf(server, "wheel").size() == 1; }));
    // The wheel's data travels as JSON text inside the request, so it is parsed before the
    // comparison; comparing texts would depend on how they were written.
    EXPECT_EQ(nlohmann::json::parse(commandsOf(server, "wheel")[0].request["w_data"].get<std::string>()),
              (nlohmann::json{{"action", "buy"}}));
    // The link refers to a local counter and must not outlive it.
    ConnectionLinks::hideShop = {};
}

// Needs no fixture, because the key depends on the two arguments alone.
TEST(FriendRequestTexts, EachRequestHasItsKey)
{
    struct Case {
        int id;
        int value;
        const char* key;
    };
    // For some ids the value picks the text: id 2 asks for a life at 100 and for a booster at 3,
    // id 3 sends seeds at 11 and a booster at 4, and id 7 speaks of moves at 0 and of time at 1.
    // An empty key means that the request has no text, as for 4, 8 and 1001.
    const Case cases[] = {
        {1, 12, "post_unlock"},
        {2, 100, "post_simple_ask_life"},
        {2, 3, "post_get_booster"},
        {3, 11, "post_send_seeds"},
        {3, 4, "post_send_booster"},
        {5, 1, "post_simple_ask_life"},
        {6, 1, "post_send_life"},
        {7, 1, "jammed_time"},
        {7, 0, "jammed_moves"},
        {1003, 1, "post_invite_friend"},
        {1010, 2, "post_send_gift"},
        {4, 1, ""},
        {8, 1, ""},
        {1001, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Connection::requestTextKey(c.id, c.value), c.key) << c.id << "/" << c.value;
    }
}
