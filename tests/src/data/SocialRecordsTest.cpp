/*
 * Sends server-shaped JSON through the mailbox, friend locks, help requests, wheel, group task and
 * gifts, and checks what they keep and what they pass on. Outgoing calls are watched by lambdas
 * placed in RecordLinks, which count, store arguments or hold a callback that the test fires
 * later. The records and links are global and reset around each test, while inside a test each
 * step builds on the state left by the one before.
 */
#include "RecordsFixture.h"

#include "data/UserVirality.h"

#include <string>
#include <vector>

using SocialRecords = RecordsTest;

TEST_F(SocialRecords, TheMailboxHidesStuckLevelRequestsAndCountsFriendsOnly)
{
    // Five entries go in and three stay. Both entries of user 5 with request id 7 are dropped,
    // whether the id is text or a number, while the entry of user 9 stays without any request id.
    UserMail::setInMail(Json::parse(R"([{"user_id": "5", "request_id": "7"}, {"user_id": "5", "request_id": 7},
        {"user_id": "6", "request_id": 5, "value": 11}, {"user_id": 8, "request_id": "2"}, {"user_id": "9"}])"));
    const auto& in = UserMail::getInMail();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[0]->user_id, "6");
    // The fields are turned into text, the number 11 into "11", but source keeps the JSON with its
    // own number types.
    EXPECT_EQ(in[0]->value, "11");
    EXPECT_EQ(Json::parse(in[0]->source)["request_id"], 5) << "the record goes back as it came";
    EXPECT_EQ(in[1]->user_id, "8");

    EXPECT_EQ(UserMail::hasMail(), 0) << "no friend is known before the friend list is";
    // The link is asked when the mail is counted, so mail stored before it was set counts now: 6
    // and 8 are friends and 9 is not, which gives 2 of 3.
    RecordLinks::isFriend = [](std::string_view id) { return id == "6" || id == "8"; };
    EXPECT_EQ(UserMail::hasMail(), 2);

    UserMail::setOutMail(Json::parse(R"([{"user_id": "3", "request_id": 1}])"));
    pf::Ref<MailRecord> sent = UserMail::getOutMail()[0];
    auto stranger = std::make_shared<MailRecord>(*in[0]);
    UserMail::delMail(stranger);
    EXPECT_EQ(UserMail::getInMail().size(), 3u) << "an equal record is not that record";
    // One call serves both boxes: the record is found in the incoming list here and in the
    // outgoing list below.
    UserMail::delMail(in[0]);
    EXPECT_EQ(UserMail::getInMail().size(), 2u);
    UserMail::delMail(sent);
    EXPECT_TRUE(UserMail::getOutMail().empty());

    UserMail::setInMail(Json::parse("{\"broken\": true}"));
    EXPECT_TRUE(UserMail::getInMail().empty());
}

TEST_F(SocialRecords, AFriendIsLockedOncePerRequestType)
{
    int redraws = 0;
    RecordLinks::friendLocksChanged = [&redraws] { ++redraws; };
    FriendsLock& locks = FriendsLock::instance();
    // Friend and request type form the key together, so a second 42 with type 5 is refused and
    // redraws nothing, while 42 with type 6 stays free.
    EXPECT_TRUE(locks.addToLock("42", 5));
    EXPECT_FALSE(locks.addToLock("42", 5));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(locks.isLocked("42", 5));
    EXPECT_FALSE(locks.isLocked("42", 6));

    Json reply = Json::parse(R"([{"friend_id": 43, "request_id": "1"}])");
    // The list is added to and not replaced or cleared of repeats: one lock set by hand and two
    // copies from the reply make 3.
    locks.setList(reply);
    locks.setList(reply);
    EXPECT_EQ(locks.list().size(), 3u);
    EXPECT_TRUE(locks.isLocked("43", 1));
    EXPECT_EQ(redraws, 1) << "the server's locks redraw nothing";
}

TEST_F(SocialRecords, AskingForHelpFollowsThePlayersGroup)
{
    UserVirality::setData(Json::parse(R"([{"level": "12"}])"));
    // In group q the request on record closes only its own level, so 12 is refused and 13 allowed.
    // In group 0 the same request for level 12 closes 13 too, until the list is empty.
    User::player().ab_test = "q";
    EXPECT_FALSE(UserVirality::canAsk(12));
    EXPECT_TRUE(UserVirality::canAsk(13));
    User::player().ab_test = "0";
    EXPECT_FALSE(UserVirality::canAsk(13));
    UserVirality::setData(Json::array());
    EXPECT_TRUE(UserVirality::canAsk(13));
}

TEST_F(SocialRecords, TheWheelTakesWhatTheServerSends)
{
    WheelOfFortuneManager& wheel = WheelOfFortuneManager::instance();
    std::vector<int> stops;
    RecordLinks::setWheelPrize = [&stops](int index) { stops.push_back(index); };

    wheel.setData(Json::parse(R"({"price": "15", "free_tries": "1", "prizes": [{"image": "coin", "hint": "h"}]})"));
    EXPECT_EQ(wheel.getPrice(), 15);
    EXPECT_EQ(wheel.getPrizes().size(), 1u);
    EXPECT_EQ(wheel.getPrizes()[0].image, "coin");
    // A reply changes only what it carries: the prizes are absent here and need not be sent again.
    wheel.setData(Json::parse(R"({"price": 0, "free_tries": 0, "prize": "3"})"));
    EXPECT_EQ(wheel.getPrice(), 15) << "a price of 0 is not sent";
    EXPECT_EQ(wheel.getTries(), 0) << "free tries of 0 are";
    EXPECT_FALSE(wheel.canPlay());
    // The text "3" reaches the link as the number 3, and the first reply, which had no prize,
    // called nothing.
    EXPECT_EQ(stops, (std::vector<int>{3}));

    // The game type names the key that holds the data. It is remembered, so the reply with only
    // the key a changes nothing, and the later one with only b is read.
    wheel.setData(Json::parse(R"({"game_type": "b", "b": [1, 2]})"));
    EXPECT_EQ(wheel.getGameType(), "b");
    EXPECT_EQ(wheel.getData(), (std::vector<int>{1, 2}));
    wheel.setData(Json::parse(R"({"a": [3]})"));
    EXPECT_EQ(wheel.getData(), (std::vector<int>{1, 2}));
    // An object with numeric keys is read as a list with gaps: keys 0 and 2 fill their places and
    // place 1 becomes 0.
    wheel.setData(Json::parse(R"({"b": {"0": 4, "2": "6"}})"));
    EXPECT_EQ(wheel.getData(), (std::vector<int>{4, 0, 6}));
    wheel.setData(Json::parse("[1, 2]"));
    EXPECT_EQ(wheel.getGameType(), "b");

    // One try and two rolls: the second roll finds none left and the count stays at 0 instead of
    // going to -1.
    wheel.setData(Json{{"free_tries", 1}});
    wheel.afterRoll();
    wheel.afterRoll();
    EXPECT_EQ(wheel.getTries(), 0);

    User::player().setLevel(10);
    EXPECT_FALSE(WheelOfFortuneManager::canShow());
    User::player().setLevel(11);
    EXPECT_TRUE(WheelOfFortuneManager::canShow());
}

TEST_F(SocialRecords, TheWheelsPromoShowsOnce)
{
    WheelOfFortuneManager& wheel = WheelOfFortuneManager::instance();
    EXPECT_FALSE(wheel.needPromo()) << "without a store there is no promo";
    // flag plays the stored value and writable the outcome of a write; the test changes both
    // between the calls.
    bool flag = false;
    bool writable = true;
    RecordLinks::readStoreFlag = [&flag](const std::string&, const std::string&, bool& value) {
        value = flag;
        return true;
    };
    RecordLinks::writeStoreFlag = [&flag, &writable](const std::string& store, const std::string& key, bool value) {
        EXPECT_EQ(store, "wheelOfFortune");
        EXPECT_EQ(key, "_wasShowedPromo");
        flag = value;
        return writable;
    };
    // Asking has a side effect: a true answer also writes the flag, so the same question asked
    // again gives false. Call it only where the promo is really about to be shown.
    EXPECT_TRUE(wheel.needPromo());
    EXPECT_FALSE(wheel.needPromo());
    flag = false;
    writable = false;
    EXPECT_FALSE(wheel.needPromo()) << "a store that cannot be written shows no promo";
}

TEST_F(SocialRecords, TheViralTaskPollsGroupMembershipUntilThePlayerJoins)
{
    ViralAction& action = ViralAction::instance();
    // With no task set the answers are all false, so a false isComplete does not prove that a task
    // is open.
    EXPECT_FALSE(action.showActionButton());
    EXPECT_FALSE(action.isComplete());
    EXPECT_FALSE(action.needToPollGroupMembership());

    int changes = 0;
    RecordLinks::viralActionChanged = [&changes] { ++changes; };
    action.setAction(Json::parse(R"({"complete": 0, "payed": "", "reward": "50", "order": ["group", "share"],
        "conditions": {"group": {"ready": false}, "share": {"ready": 1}}})"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(action.showActionButton());
    EXPECT_TRUE(action.needToPollGroupMembership());
    EXPECT_EQ(action.getAction()->reward, 50);

    int asked = 0;
    std::function<void()> answer;
    // The callback is kept instead of being called at once, so the test decides when the player
    // turns out to be a member.
    RecordLinks::askGroupMembership = [&](const std::string&, std::function<void()> onMember) {
        ++asked;
        answer = std::move(onMember);
    };
    std::vector<Json> reports;
    RecordLinks::sendViralProgress = [&reports](const Json& progress) { reports.push_back(progress); };

    action.startPollingTimer();
    // This reference keeps the first timer alive after it has been replaced, so its state can
    // still be read.
    pf::Ref<pf::Timer> first = action.pollingTimer();
    action.startPollingTimer();
    EXPECT_FALSE(first->running()) << "a second start leaves one timer";
    // Two periods give two questions, as an open question does not hold back the next. A first
    // timer still running would have made it four.
    advance(ViralAction::POLLING_MS * 2);
    EXPECT_EQ(asked, 2);

    // Membership ends the polling: the timer is let go, the join is reported once, and two more
    // periods ask nothing.
    answer();
    EXPECT_EQ(action.pollingTimer(), nullptr);
    EXPECT_EQ(reports, (std::vector<Json>{Json{{"va_group", 1}}}));
    advance(ViralAction::POLLING_MS * 2);
    EXPECT_EQ(asked, 2);

    action.liked();
    EXPECT_EQ(reports.back(), (Json{{"va_like", 1}}));
    // The report carries the number of ids and, apart from it, the ids as JSON text and not as an
    // array.
    action.invited({"7", "8"});
    EXPECT_EQ(reports.back(), (Json{{"va_invite", 2}, {"uids", "[\"7\",\"8\"]"}}));

    action.setAction(Json::parse(R"({"complete": "0"})"));
    EXPECT_TRUE(action.isComplete()) << "\"0\" is set text";
    action.invited({"9"});
    EXPECT_EQ(reports.size(), 3u) << "invitations to a complete task are not reported";
}

TEST_F(SocialRecords, OpeningAGiftAsksTheServerAndDropsIt)
{
    GiftManager& gifts = GiftManager::instance();
    int contents = 0;
    RecordLinks::showGiftContent = [&contents](const Json&) { ++contents; };
    gifts.setData(Json::parse(R"({"gifts_lib": [{"id": 1, "photo": "gift_cake"}], "user_gifts": [{"id": "1"},
        {"id": "2"}]})"));
    // The second reply adds to the library, leaves the user's two gifts alone because it does not
    // name them, and passes its content on once.
    gifts.setData(Json::parse(R"({"gifts_lib": [{"id": "2", "photo": "gift_pie"}], "gift_content": {"coins": 5}})"));
    EXPECT_EQ(gifts.getGiftsLib().size(), 2u) << "the library only grows";
    EXPECT_EQ(gifts.getGiftsList().size(), 2u);
    EXPECT_EQ(contents, 1);
    ASSERT_NE(gifts.getGiftById("1"), nullptr);
    EXPECT_EQ(gifts.getGiftById("1")->photo, "gift_cake");
    EXPECT_EQ(gifts.getGiftById("3"), nullptr);

    std::string opened;
    // Neither callback is kept or called here, so the gift leaves the list when the request is
    // sent and not when it is answered.
    RecordLinks::sendOpenGift = [&opened](const std::string& id, std::function<void()>, std::function<void()>) {
        opened = id;
    };
    gifts.openGift(gifts.getGiftsList()[0], nullptr);
    EXPECT_EQ(opened, "1");
    ASSERT_EQ(gifts.getGiftsList().size(), 1u);
    EXPECT_EQ(gifts.getGiftsList()[0].id, "2");
}

TEST_F(SocialRecords, TellingFriendsCountsAsTheTasksShareOnceThePostIsMadeAndASentGiftIsForgotten)
{
    ViralAction& action = ViralAction::instance();
    // With no task and no link set, this call has to return without effect.
    action.tellFriends();
    action.setAction(Json::parse(R"({"complete": 0, "order": ["share"], "conditions": {"share": {"ready": false}}})"));
    std::vector<Json> reports;
    RecordLinks::sendViralProgress = [&reports](const Json& progress) { reports.push_back(progress); };
    std::function<void()> posted;
    // Holding the callback separates asking for the post from its being made, and only the latter
    // may be reported.
    RecordLinks::postSpecialBonus = [&posted](std::function<void()> onPosted) { posted = std::move(onPosted); };
    action.tellFriends();
    EXPECT_TRUE(reports.empty()) << "nothing before the post is made";
    ASSERT_TRUE(posted);
    posted();
    EXPECT_EQ(reports, (std::vector<Json>{Json{{"va_share", 1}}}));

    GiftManager& gifts = GiftManager::instance();
    gifts.gift_to_buy = Gift{};
    gifts.haveSendGift();
    EXPECT_FALSE(gifts.gift_to_buy.has_value());
}
