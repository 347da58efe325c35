/*
 * Drives the dialogs that ask friends for lives, ask them to open a location, invite them or send
 * them gifts, together with the small views around them. A test fills the static friend lists,
 * opens a dialog, ticks tiles, and then plays both far ends: it answers the request recorded by
 * the fake social network through its callbacks and reads the resulting command from the game
 * server peer. Friend lists, locks, the ticked selection and the invite offset outlive a single
 * dialog, so the fixture and several tests reset them by hand. Animations and HTTP polling move on
 * as the tests advance frames, which is why checks wait for a hide or show time first.
 */
#include "OverlayFixture.h"

#include "Display.h"
#include "utils/LangManager.h"

#include "data/FriendsLock.h"
#include "data/GiftManager.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/natives/RewardsForFriend.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/dialogs/promo/ViralActionConditionView.h"
#include "ui/dialogs/requests/FriendPickers.h"
#include "ui/dialogs/requests/GoldBalanceView.h"
#include "ui/dialogs/requests/InviteFriendsDialog.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendGiftsToFriendsDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/JsonRead.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <typeinfo>

using namespace hd;
using hd::test::OverlayTest;

namespace {

// Builds a friend's record whose first name derives from the id, so "p1" becomes "Fp1". The photo
// host lies under the reserved "invalid" domain, which never resolves, so no test can depend on a
// real picture.
pf::Ref<SocApiUser> profile(const std::string& id, bool online = false)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = id;
    user->first_name = "F" + id;
    user->online = online;
    user->setPhoto("https://example.invalid/stub_50x50.gif");
    return user;
}

std::string textOf(const Container& owner, std::string_view part)
{
    auto field = owner.child<pf::TextField>(part);
    return field ? field->text() : "<none>";
}

/// The pickers on the real layouts, with a game server and a network on the loopback.
class FriendPickersTest : public OverlayTest {
protected:
    // The order matters: the stage starts first, then the signing suffix is set to the one the
    // server peer is built with, and then the connection takes its addresses from that peer's
    // configuration. The player is at level 15, which the tests on unlocking rely on.
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        pf::DeploymentSettings settings;
        settings.set("signing_suffix", "k3y");
        pf::DeploymentSettings::setCurrent(settings);
        server = std::make_unique<hd::test::GameServerPeer>("k3y");
        Connection::getUrlsFromJson(server->configuration());
        ZelSocApi::network = std::string(ZelSocApi::VKMOBILE);
        network = pf::make<hd::test::FakeSocialNetwork>("77", 1e9);
        ZelSocApi::setApi(network);
        User::player().user_id = "me";
        User::player().setLevel(15);
        // Adding a lock is turned into a UI event on the display list, which is how tiles already
        // on screen learn that their friend may no longer be asked.
        RecordLinks::friendLocksChanged = [] { Display::dispEvent(GuiEvent::UI_UPDATE_FRIENDS); };
        FriendPickers::install();
    }

    // Undoes the statics that SetUp and the tests touch, or they would leak into the next test.
    // Dialogs go before the lists and locks they read, HTTP requests are cancelled before the
    // server they talk to is dropped, and the base fixture comes down last.
    void TearDown() override
    {
        Dialog::destroyAll();
        FriendPickers::resetForTests();
        BuySeedsPopup::resetForTests();
        FriendsAppList::clear();
        FriendsAllList::clear();
        FriendsLock::instance().clear();
        GiftManager::instance().clear();
        GiftManager::instance().gift_to_buy.reset();
        RecordLinks::friendLocksChanged = {};
        ZelSocApi::setApi(nullptr);
        ZelSocApi::network = "no";
        ZelSocApi::flashvars = Json::object();
        pf::HttpClient::instance().cancelAll();
        NetworkChecker::resetForTests();
        server.reset();
        pf::DeploymentSettings::setCurrent({});
        OverlayTest::TearDown();
    }

    /// Friends who play (ids p0...) and friends who do not (ids n0...).
    static void friends(int playing, int others)
    {
        // Both groups go into the list of all friends, while just the playing ids go into the app
        // list; the difference between the two lists is what makes an n-friend someone to invite.
        std::vector<pf::Ref<SocApiUser>> all;
        std::vector<std::string> ids;
        for (int i = 0; i < playing; ++i) {
            all.push_back(profile("p" + std::to_string(i)));
            ids.push_back("p" + std::to_string(i));
        }
        for (int i = 0; i < others; ++i) {
            // The last of the n-friends is the one marked on line: with 20 of them that is n19.
            // The invite test uses this to see that friends on line are sorted to the front.
            all.push_back(profile("n" + std::to_string(i), i == others - 1));
        }
        FriendsAllList::setAllFriends(all);
        FriendsAppList::setAppFriends(ids);
    }

    // Advances a frame at a time, polling HTTP while requests are pending, until the condition
    // holds or the frames run out. The condition is called before each frame and once more at the
    // end, so it must be cheap to repeat and free of side effects.
    bool runUntil(const std::function<bool()>& done, int frames = 400)
    {
        for (int frame = 0; frame < frames && !done(); ++frame) {
            advance();
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(10);
            }
        }
        return done();
    }

    // Returns copies of the received commands with this act, in the order the server lists them.
    // Since the result is a temporary, an element indexed straight from a call is good just for
    // that expression.
    std::vector<hd::test::ReceivedCommand> commands(const std::string& act) const
    {
        std::vector<hd::test::ReceivedCommand> found;
        for (const auto& command : server->commands()) {
            if (command.act == act) {
                found.push_back(command);
            }
        }
        return found;
    }

    // Shows the dialog and runs a little past its show time, so that the taps and checks that
    // follow do not land in the middle of the opening animation.
    template <class D>
    pf::Ref<D> shown(const pf::Ref<D>& dialog)
    {
        dialog->show();
        advanceSeconds(Dialog::SHOW_TIME + 0.2);
        return dialog;
    }

    // Calls the tile's click directly, without a pointer event or hit test. The press and drag
    // rules have a test of their own that sends real touches.
    static void tap(const pf::Ref<RequestDialogFriendItem>& tile) { tile->click(); }

    // Dispatches the triggered event itself, so no touch is simulated. Whether a button can be
    // pressed by the player therefore has to be checked separately through touchable().
    static void tap(const pf::Ref<Button>& button) { button->dispatchEventWith(std::string(pf::Event::TRIGGERED)); }

    // Collects the tiles of the page now in view, in child order, and skips children of other
    // types. Friends on other pages are not included, so 20 friends at 15 a page give 15 here.
    static std::vector<pf::Ref<RequestDialogFriendItem>> pageTiles(const Pager& pager)
    {
        std::vector<pf::Ref<RequestDialogFriendItem>> tiles;
        for (const auto& child : pager.currentPage()->children()) {
            if (auto tile = std::dynamic_pointer_cast<RequestDialogFriendItem>(child)) {
                tiles.push_back(tile);
            }
        }
        return tiles;
    }

    std::unique_ptr<hd::test::GameServerPeer> server;
    pf::Ref<hd::test::FakeSocialNetwork> network;
};

TEST_F(FriendPickersTest, AskForLivesSelectAllSendsOneRequestAndTheFriendsAreNotOfferedAgain)
{
    // Three friends play and two do not. People who do not play cannot give lives in the game, so
    // three tiles are expected rather than five.
    friends(3, 2);
    auto dialog = shown(SendAskLifeRequestDialog::getInstance());
    ASSERT_EQ(dialog->tiles().size(), 3U) << "only the friends who play";
    auto send = dialog->getChild<Button>("accept_all_button");
    EXPECT_FALSE(send->touchable());

    tap(dialog->getChild<Button>("check_all"));
    EXPECT_TRUE(dialog->getChild<Button>("check_all")->isSelected());
    EXPECT_TRUE(send->touchable());
    tap(send);
    // The request need not leave within the tap, so frames are run until the fake network has
    // recorded it.
    ASSERT_TRUE(runUntil([&] { return network->requests.size() == 1; }));
    EXPECT_EQ(network->requests[0].uids, (std::vector<std::string>{"p0", "p1", "p2"}));
    EXPECT_TRUE(dialog->tiles().empty()) << "the tiles go before the answer comes";
    // Playing the network's success answer is what makes the client tell the game server. The ids
    // arrive there joined by commas, with the request id that marks a plea for lives.
    network->requests[0].onOk({"p0", "p1", "p2"});
    ASSERT_TRUE(runUntil([&] { return !commands("request_friends").empty(); }));
    const auto sent = commands("request_friends");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].request["uids"], "p0,p1,p2");
    EXPECT_EQ(sent[0].request["request_id"], Connection::FRIEND_REQUEST_LIFE);
    advanceSeconds(Dialog::HIDE_TIME + 0.3);
    EXPECT_FALSE(SendAskLifeRequestDialog::exists()) << "no tile left: the dialog closed";

    // The three friends are now locked for this request type, so a fresh dialog offers nobody. Its
    // hint differs from the one for a player with no playing friends at all, because here friends
    // exist but have already been asked.
    auto again = SendAskLifeRequestDialog::getInstance();
    EXPECT_TRUE(again->tiles().empty());
    EXPECT_EQ(textOf(*again, "no_friends"), LangManager::get("ask_button_hint_closed"));
}

TEST_F(FriendPickersTest, AskForLivesTicksHintsAndPartialSend)
{
    // No friend who plays: a hint, and select-all stays unticked.
    auto empty = SendAskLifeRequestDialog::getInstance();
    EXPECT_EQ(textOf(*empty, "no_friends"), LangManager::get("ask_button_hint_no_friends"));
    // With no tiles there is nothing to select, so the box falls back to unticked instead of
    // staying ticked over an empty list.
    tap(empty->getChild<Button>("check_all"));
    EXPECT_FALSE(empty->getChild<Button>("check_all")->isSelected());
    empty->forceHide();
    advance(3);

    friends(4, 0);
    // Locking p1 leaves p0, p2 and p3 as tiles 0, 1 and 2; the index used for the partial send
    // below depends on this.
    FriendsLock::instance().addToLock("p1", Connection::FRIEND_REQUEST_LIFE);
    auto dialog = shown(SendAskLifeRequestDialog::getInstance());
    ASSERT_EQ(dialog->tiles().size(), 3U);
    EXPECT_EQ(textOf(*dialog, "no_friends"), "");
    auto box = dialog->getChild<Button>("check_all");
    for (const auto& tile : dialog->tiles()) {
        tap(tile);
    }
    EXPECT_TRUE(box->isSelected()) << "every tile ticked by hand";
    // The box mirrors the tiles in both directions: it ticks itself when the last tile is ticked
    // by hand and unticks as soon as one tile is released.
    tap(dialog->tiles()[0]);
    EXPECT_FALSE(box->isSelected());
    // Two of the three tiles are ticked at this point. The first tap on the box ticks the missing
    // one as well, and the second clears them all.
    tap(box);
    tap(box);
    EXPECT_TRUE(std::none_of(dialog->tiles().begin(), dialog->tiles().end(), [](auto& t) { return t->selected(); }));

    // Tile 2 is p3, since p1 was left out by its lock. Sending removes that one tile, and the
    // dialog stays open because two are left.
    tap(dialog->tiles()[2]);
    tap(dialog->getChild<Button>("accept_all_button"));
    ASSERT_TRUE(runUntil([&] { return network->requests.size() == 1; }));
    EXPECT_EQ(network->requests[0].uids, (std::vector<std::string>{"p3"}));
    ASSERT_EQ(dialog->tiles().size(), 2U);
    EXPECT_FALSE(dialog->getChild<Button>("accept_all_button")->touchable());
    // After the sent tile is gone the list has to be back at its start, not scrolled to where the
    // removed content was.
    EXPECT_DOUBLE_EQ(dialog->scroller()->scrollPos(), 0);
    EXPECT_TRUE(SendAskLifeRequestDialog::exists());
}

TEST_F(FriendPickersTest, OpenLocationPicksOneFriendAndSendsTheLevel)
{
    friends(3, 1);
    // p0 is locked and n0 does not play, which leaves p1 and p2 as the two tiles.
    FriendsLock::instance().addToLock("p0", Connection::FRIEND_REQUEST_UNLOCK);
    // A friend who has already helped at this level is still offered: only a lock leaves a friend out.
    User::player().setLevel(15);
    LocationList::getInstance().initFriendsUnlock(Json::array({{{"level_id", 15}, {"who_unlock_user_id", "p1"}}}));
    auto dialog = shown(SendOpenLocationRequestDialog::getInstance());
    ASSERT_EQ(dialog->tiles().size(), 2U);
    EXPECT_EQ(dialog->tiles()[0]->friendData()->network_id, "p1");
    auto send = dialog->getChild<Button>("accept_all_button");
    EXPECT_FALSE(send->enabled());
    // Select-all makes no sense here, since this dialog lets just one friend be picked at a time;
    // the box exists in the layout but is hidden.
    EXPECT_FALSE(dialog->getChild("check_all")->visible());

    const auto first = dialog->tiles()[0];
    const auto second = dialog->tiles()[1];
    tap(first);
    EXPECT_TRUE(first->selected());
    EXPECT_TRUE(send->enabled());
    tap(second);
    EXPECT_FALSE(first->selected()) << "the selection moves";
    EXPECT_TRUE(second->selected());
    // Tapping the selected tile again releases it, so the dialog can return to having nobody
    // chosen, and Send is disabled with it.
    tap(second);
    EXPECT_FALSE(send->enabled());

    tap(second);
    // The level changes from 15 to 17 while the dialog is open. The server command below must
    // carry 17, which shows that the level is not frozen when the dialog is built.
    User::player().setLevel(17);
    tap(send);
    // Unlike the lives and invite tests, no frames are run between the tap and this check: the
    // request has to be with the network by the time the tap returns.
    ASSERT_EQ(network->requests.size(), 1U) << "no connectivity check first";
    EXPECT_EQ(network->requests[0].uids, (std::vector<std::string>{"p2"}));
    ASSERT_EQ(dialog->tiles().size(), 1U);
    network->requests[0].onOk({"p2"});
    ASSERT_TRUE(runUntil([&] { return !commands("request_friends").empty(); }));
    EXPECT_EQ(commands("request_friends")[0].request["value"], 17);

    // p2 has been sent and removed, so tile 0 is p1, the last one. Sending it leaves no tile, and
    // the dialog closes by itself.
    tap(dialog->tiles()[0]);
    tap(send);
    advanceSeconds(Dialog::HIDE_TIME + 0.3);
    EXPECT_FALSE(SendOpenLocationRequestDialog::exists()) << "the last tile sent closes the dialog";
}

TEST_F(FriendPickersTest, AllowanceByRequestType)
{
    // The lock on "a" is for invitations alone. The cases below check that it blocks that type and
    // leaves asking for lives and sending gifts open.
    FriendsLock::instance().addToLock("a", Connection::FRIEND_REQUEST_INVITE);
    // Level 15 is the player's level from SetUp, level 9 is not. So "b", who helped at 15, is
    // refused for an unlock request, while "c", who helped at 9, is allowed, and type 0 does not
    // look at unlock helpers at all.
    LocationList::getInstance().initFriendsUnlock(
        Json::array({{{"level_id", 15}, {"who_unlock_user_id", "b"}}, {{"level_id", 9}, {"who_unlock_user_id", "c"}}}));
    struct Case {
        const char* id;
        int type;
        bool allowed;
    };
    const Case cases[] = {
        {"a", Connection::FRIEND_REQUEST_INVITE, false},   {"a", Connection::FRIEND_REQUEST_LIFE, true},
        {"a", Connection::FRIEND_REQUEST_SEND_GIFT, true}, {"b", Connection::FRIEND_REQUEST_UNLOCK, false},
        {"c", Connection::FRIEND_REQUEST_UNLOCK, true},    {"b", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequestDialogFriendItem::isFriendAllowedForRequest(c.id, c.type), c.allowed) << c.id << " " << c.type;
    }
    LocationList::getInstance().clear();
}

TEST_F(FriendPickersTest, InviteGridPagesTicksAndLocks)
{
    // Twenty friends to invite fill a first page of 15 and leave 5 for the second; the two who
    // play are not counted.
    friends(2, 20);
    auto dialog = shown(SendInvitesToFriendsDialog::getInstance());
    ASSERT_EQ(dialog->friends().size(), 20U);
    EXPECT_EQ(dialog->friends().front()->network_id, "n19") << "friends on line first";
    auto tiles = pageTiles(*dialog->grid());
    ASSERT_EQ(tiles.size(), 15U);

    // A tile shows the shared selection's tick.
    auto check = [](const pf::Ref<RequestDialogFriendItem>& tile) {
        return tile->getChild<Container>("reqItemCont")
            ->getChild<Container>("internalReqItemCont")
            ->getChild<Button>("check")
            ->isSelected();
    };
    tap(tiles[1]);
    EXPECT_TRUE(UserIdSelector::instance().isSelected(tiles[1]->friendData()->network_id));
    EXPECT_TRUE(check(tiles[1]));
    EXPECT_FALSE(check(tiles[2]));

    // Select-all reaches the friends of every page; unticked, it empties the selection.
    auto box = dialog->getChild<Button>("check_all");
    // The box's state is set before the event is fired, because this dialog acts on the state it
    // finds. In the lives dialog the tests fire the event alone and the box flips.
    box->setSelected(true);
    tap(box);
    // The count is 20 although the page in view holds 15 tiles, since the selection is a shared
    // set of ids and does not depend on which tiles exist.
    EXPECT_EQ(UserIdSelector::instance().getSelected().size(), 20U);
    EXPECT_TRUE(check(tiles[2]));
    box->setSelected(false);
    tap(box);
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());

    // A friend invited meanwhile dims, takes no taps and leaves the selection.
    tap(tiles[3]);
    // The lock reaches the tile through the hook set in SetUp, which sends the friends-updated
    // event. The tile was ticked just before, so the empty selection afterwards shows that the
    // lock also took the id out.
    FriendsLock::instance().addToLock(tiles[3]->friendData()->network_id, Connection::FRIEND_REQUEST_INVITE);
    EXPECT_DOUBLE_EQ(tiles[3]->alpha(), RequestDialogFriendItem::DIMMED_ALPHA);
    EXPECT_FALSE(tiles[3]->touchable());
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());

    dialog->getChild<Button>("right_page_button")->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    // The pager slides between pages, so the page in view is read after the slide has ended.
    advanceSeconds(Pager::SLIDE_TIME + 0.2);
    EXPECT_EQ(pageTiles(*dialog->grid()).size(), 5U);
    EXPECT_FALSE(dialog->getChild("right_page_button")->visible());
    dialog->getChild<Button>("left_page_button")->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    advanceSeconds(Pager::SLIDE_TIME + 0.2);
    EXPECT_EQ(pageTiles(*dialog->grid()).size(), 15U);
    EXPECT_TRUE(dialog->getChild("right_page_button")->visible());

    // Selecting all from code ticks the box and every friend who may still be invited.
    dialog->selectAll();
    EXPECT_TRUE(dialog->getChild<Button>("check_all")->isSelected());
    // 20 friends less the one locked above gives 19; selecting all must skip locked friends even
    // when it is called from code.
    EXPECT_EQ(UserIdSelector::instance().getSelected().size(), 19U);
}

TEST_F(FriendPickersTest, InviteSelectAllWithEveryFriendInvitedSelectsNobody)
{
    friends(0, 3);
    // Every friend in the list is locked for invitations before the dialog opens, so select-all
    // has nobody it may add and Send has to stay out of reach.
    for (const char* id : {"n0", "n1", "n2"}) {
        FriendsLock::instance().addToLock(id, Connection::FRIEND_REQUEST_INVITE);
    }
    auto dialog = shown(SendInvitesToFriendsDialog::getInstance());
    auto box = dialog->getChild<Button>("check_all");
    box->setSelected(true);
    tap(box);
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());
    EXPECT_FALSE(dialog->getChild("accept_all_button")->touchable());
}

TEST_F(FriendPickersTest, InvitePickerSendsToTheTickedFriends)
{
    friends(0, 5);
    auto dialog = shown(SendInvitesToFriendsDialog::getInstance());
    auto tiles = pageTiles(*dialog->grid());
    tap(tiles[0]);
    tap(tiles[2]);
    tap(dialog->getChild<Button>("accept_all_button"));
    ASSERT_TRUE(runUntil([&] { return network->requests.size() == 1; }));
    EXPECT_EQ(network->requests[0].uids.size(), 2U);
    // The selection is emptied when the request goes, before the network has answered, so a second
    // tap on Send cannot repeat the same ids.
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty()) << "emptied as the request goes";
    network->requests[0].onOk(network->requests[0].uids);
    // The success answer locks the two invited friends, and their tiles dim at once. Tile 1, which
    // was not ticked, stays fully opaque and can still be invited.
    EXPECT_DOUBLE_EQ(tiles[0]->alpha(), RequestDialogFriendItem::DIMMED_ALPHA);
    EXPECT_DOUBLE_EQ(tiles[1]->alpha(), 1);
    ASSERT_TRUE(runUntil([&] { return !commands("request_friends").empty(); }));
    EXPECT_EQ(commands("request_friends")[0].request["request_id"], Connection::FRIEND_REQUEST_INVITE);
}

TEST_F(FriendPickersTest, InviteBatchesMoveOnOnceAndWrap)
{
    friends(0, 45);
    // Sends one batch and returns a copy of the recorded request. The copy matters: later batches
    // append to the same list, and a reference into it could dangle. EXPECT is used because
    // gtest's ASSERT cannot be used in a function that returns a value.
    auto batch = [&] {
        const std::size_t before = network->requests.size();
        SendInvitesToFriendsDialog::sendInviteRequestsOK();
        EXPECT_EQ(network->requests.size(), before + 1);
        return network->requests.back();
    };
    auto first = batch();
    ASSERT_EQ(first.uids.size(), 20U);
    // Batches follow the plain order of the friends list. n44 is the friend on line, yet the first
    // batch starts with n0, unlike the picker, which puts friends on line first.
    EXPECT_EQ(first.uids.front(), "n0");
    // Even a cancelled batch moves the start on, so the next one begins at n20 instead of offering
    // the same people again.
    first.onCancel();
    auto second = batch();
    EXPECT_EQ(second.uids.front(), "n20");
    // A batch that went out moves the start on by its own twenty, not by forty.
    second.onOk(second.uids);
    // The start is now 40, and just five of the 45 friends remain. As this batch reaches the end
    // of the list, the offset goes back to 0.
    auto third = batch();
    ASSERT_EQ(third.uids.size(), 5U);
    EXPECT_EQ(third.uids.front(), "n40");
    EXPECT_EQ(SendInvitesToFriendsDialog::getOffset(), 0);

    FriendsAllList::clear();
    friends(0, 20);
    SendInvitesToFriendsDialog::setOffset(0);
    EXPECT_EQ(batch().uids.size(), 20U);
    EXPECT_EQ(SendInvitesToFriendsDialog::getOffset(), 0) << "exactly twenty: the whole list, and back to the start";
}

TEST_F(FriendPickersTest, TheViralInviteTaskInvitesAtOnceOnTheCanvasNetworksAndThroughThePickerElsewhere)
{
    friends(0, 25);
    struct Case {
        std::string network;
        std::size_t invited;
        bool picker;
    };
    // Three ways to invite, chosen by network name. With 25 friends, "ok" sends a batch of 20,
    // "mm" sends all 25 in one request, and "vkm" sends nothing yet but opens the picker.
    for (const Case& task : std::vector<Case>{{"ok", 20, false}, {"mm", 25, false}, {"vkm", 0, true}}) {
        ZelSocApi::network = task.network;
        // The offset is static and would carry over from the previous case. Left at 20, the "ok"
        // batch would hold five friends instead of twenty.
        SendInvitesToFriendsDialog::setOffset(0);
        const std::size_t before = network->requests.size();
        auto row = pf::make<ViralActionConditionView>();
        row->setType("invite");
        row->setData(false, 0, 5);
        row->button()->click();
        EXPECT_TRUE(row->loading()) << task.network;
        if (task.invited > 0) {
            ASSERT_EQ(network->requests.size(), before + 1) << task.network;
            EXPECT_EQ(network->requests.back().uids.size(), task.invited) << task.network;
        } else {
            EXPECT_EQ(network->requests.size(), before) << task.network;
        }
        advance(3);
        EXPECT_EQ(SendInvitesToFriendsDialog::exists(), task.picker) << task.network;
        row->destroy();
        Dialog::destroyAll();
        advance(3);
    }
}

TEST_F(FriendPickersTest, InviteOfferShowsUpToThreeDifferentFriendsAndActsOnce)
{
    // Two friends are fewer than the row can show and seven are more, so the row holds min(2, 3) =
    // 2 tiles in the first round and min(7, 3) = 3 in the second.
    for (int others : {2, 7}) {
        FriendsAllList::clear();
        friends(1, others);
        auto offer = shown(InviteFriendsDialog::getInstance());
        // Ids are gathered in a set, so a friend shown twice would make it smaller than expected.
        // The first letter of each id confirms that friends who already play are not offered.
        std::set<std::string> ids;
        for (const auto& tile : offer->rowTiles()) {
            ids.insert(tile->friendProfile()->network_id);
            EXPECT_EQ(tile->friendProfile()->network_id.front(), 'n');
        }
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(std::min(others, 3)));
        auto ok = offer->getChild<Button>("ok_button");
        tap(ok);
        // The second tap comes before any frame has run, while the offer is on its way out; it
        // must not disturb the hand-over to the picker.
        tap(ok);
        advanceSeconds(Dialog::HIDE_TIME + 1);
        EXPECT_FALSE(InviteFriendsDialog::exists());
        ASSERT_TRUE(SendInvitesToFriendsDialog::exists()) << "the picker follows the offer";
        SendInvitesToFriendsDialog::getInstance()->forceHide();
        advance(3);
    }
}

TEST_F(FriendPickersTest, GiftTapBuysForTheSelectedFriendsWhenTheGoldCoversThemAll)
{
    friends(1, 2);
    // The gift costs 30, and the amounts of gold below are chosen around it: 40 covers one friend,
    // 10 covers none and 60 covers exactly two.
    GiftManager::instance().gift_to_buy = Gift{"7", "", 30, {}};
    User::player().setCoins(40);
    auto dialog = shown(SendGiftsToFriendsDialog::getInstance());
    ASSERT_EQ(dialog->friends().size(), 3U) << "friends who play and those who do not";
    auto tiles = pageTiles(*dialog->grid());
    for (const auto& tile : tiles) {
        EXPECT_DOUBLE_EQ(tile->alpha(), 1);
    }
    // There is no Send button in this dialog: tapping a tile is itself the attempt to buy, for
    // everyone selected at that moment.
    EXPECT_FALSE(dialog->getChild("accept_all_button")->visible());

    tap(tiles[0]);
    ASSERT_TRUE(runUntil([&] { return !commands("buy_gift").empty(); }));
    EXPECT_EQ(commands("buy_gift")[0].request["uids"], tiles[0]->friendData()->network_id);
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());

    // Too little gold: the bank opens, nothing is bought and the friend stays selected.
    User::player().setCoins(10);
    tap(tiles[1]);
    advance(3);
    EXPECT_TRUE(BuySeedsPopup::exists());
    EXPECT_EQ(UserIdSelector::instance().getSelected().size(), 1U);
    // With gold for one gift only, a second friend selected buys nothing: both would have to be paid.
    User::player().setCoins(40);
    // Two friends are now selected at 30 each. The price of 60 is more than the 40 in hand, so the
    // purchase is not made for one of them alone either.
    tap(tiles[2]);
    advance(3);
    EXPECT_EQ(UserIdSelector::instance().getSelected().size(), 2U);
    User::player().setCoins(60);
    // The first tap adds a third friend, 90 against 60 gold, and buys nothing. The second releases
    // that friend, leaving 60 against 60, so an unticking tap can also complete the purchase and
    // an exact amount is enough.
    tap(tiles[0]);
    tap(tiles[0]);
    ASSERT_TRUE(runUntil([&] { return commands("buy_gift").size() == 2; }));
    EXPECT_EQ(commands("buy_gift")[1].request["uids"],
              tiles[1]->friendData()->network_id + "," + tiles[2]->friendData()->network_id);
}

TEST_F(FriendPickersTest, GoldBalanceFreezesAndTheStickerNeverShows)
{
    User::player().setCoins(120);
    auto view = pf::make<GoldBalanceView>();
    EXPECT_EQ(textOf(*view, "tfTime"), "120");
    EXPECT_FALSE(view->getChild("seedsSale")->visible());
    // While the view is frozen, the user update is ignored and the old 120 stays on display. After
    // the flag is cleared, an explicit refresh brings in the 90.
    view->isFreezing = true;
    User::player().setCoins(90);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER));
    EXPECT_EQ(textOf(*view, "tfTime"), "120");
    view->isFreezing = false;
    view->updateUserSeeds();
    EXPECT_EQ(textOf(*view, "tfTime"), "90");
    // While a first-purchase pack is on offer the sticker, once wired, opens the gold sale and sends the dialog
    // that holds the view away.
    SeedPacksList::initList(
        Json{{"0", {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}}}});
    User::player().setActionSeeds(0);
    ASSERT_TRUE(SeedPacksList::needActionPack());
    // The sticker needs a dialog to send away, and the invite offer serves as that holder; the
    // view itself is never placed inside it.
    friends(2, 1);
    auto holder = shown(InviteFriendsDialog::getInstance());
    ASSERT_TRUE(holder->onScreen());
    view->setParentDialog(holder);
    view->addListenerFromBtn();
    view->getChild("seedsSale")->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    ASSERT_TRUE(SeedsSaleDialog::exists());
    EXPECT_EQ(textOf(*SeedsSaleDialog::getInstance(), "count_new"), "300");
    EXPECT_TRUE(holder->hiding());
    // The holder first has to hide and the sale dialog then has to show, so the wait covers both
    // animations.
    advanceSeconds(Dialog::HIDE_TIME + Dialog::SHOW_TIME + 0.5);
    EXPECT_FALSE(InviteFriendsDialog::exists());
    EXPECT_TRUE(SeedsSaleDialog::getInstance()->onScreen());
    SeedsSaleDialog::getInstance()->hide();
    advanceSeconds(Dialog::HIDE_TIME + 0.2);
    view->hideActionButton();
    // The pack list is static, so the pack on offer is removed again before the rest of the test
    // and before later ones.
    SeedPacksList::clear();
    SeedsSaleDialog::resetForTests();
    // The plus opens the gold bank.
    view->getChild<Button>("btnAdd")->click();
    EXPECT_TRUE(BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen());

    // The sticker's sparkle, which nothing starts, stops with all it made.
    const int parts = view->numChildren();
    view->addMagicToSeedsSticker();
    advanceSeconds(1);
    EXPECT_EQ(view->numChildren(), parts + 1);
    view->removeMagicToSeedsSticker();
    EXPECT_EQ(view->numChildren(), parts);
    EXPECT_FALSE(pf::Juggler::main().containsTweens(view->getChild("seedsSale").get()));
    view->destruct();
}

TEST_F(FriendPickersTest, FriendSlotPlusOpensTheRequestDialogOnceItsDialogHasGone)
{
    friends(2, 1);
    auto offer = shown(InviteFriendsDialog::getInstance());
    auto slot = pf::make<RoadBlockFriendItem>();
    offer->addChild(slot);
    // The slot is told which dialog it belongs to, since its plus button has to send that dialog
    // away before the request dialog can come up.
    slot->setData(offer.get(), nullptr);
    ASSERT_TRUE(RoadBlockFriendItem::showOpenLocationRequest);
    // A tap on the plus asks for the request dialog and sends the slot's dialog away.
    const pf::Point plus = slot->getChild("plus_btn")->getBounds(&driver().stage()).center();
    driver().tapAt(plus.x, plus.y);
    advance();
    EXPECT_TRUE(offer->hiding());
    advanceSeconds(Dialog::HIDE_TIME + Dialog::SHOW_TIME + 0.5);
    EXPECT_FALSE(InviteFriendsDialog::exists());
    ASSERT_TRUE(SendOpenLocationRequestDialog::exists());
    EXPECT_TRUE(SendOpenLocationRequestDialog::getInstance()->onScreen());
}

} // namespace

namespace {

TEST_F(FriendPickersTest, TilePressTapsUnlessDraggedFarOffTheTile)
{
    friends(0, 1);
    auto tile = std::dynamic_pointer_cast<RequestDialogFriendItem>(
        SendInvitesDialogFriendItem::factory(FriendsAllList::getNotAppFriends().front()));
    // The tile is put straight on the stage, without a dialog or pager around it, so that no
    // scrolling parent takes part in the touches.
    driver().stage().addChild(tile);
    tile->setPosition(100, 300);
    advance();
    int taps = 0;
    tile->addEventListener(pf::Event::TRIGGERED, tile.get(), [&taps](RequestDialogFriendItem&) { ++taps; });
    // Positions are given in the tile's own coordinates and converted on every call, so the test
    // does not depend on how the stage is scaled.
    auto at = [&](double x, double y) { return tile->localToGlobal({x, y}); };

    // Across the tile, farther than the threshold, and back up on it: a tap.
    pf::Point from = at(20, 50);
    pf::Point to = at(290, 50);
    // Guards the premise: the finger must travel farther than the scroll threshold, or the tap
    // that follows would prove nothing about long moves that end on the tile.
    ASSERT_GT(to.x - from.x, Container::SCROLL_THRESHOLD);
    touch(Kind::Down, from.x, from.y);
    touch(Kind::Move, to.x, to.y);
    touch(Kind::Up, to.x, to.y);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(UserIdSelector::instance().isSelected("n0"));

    // Dragged far off the tile: no tap, even when released back on it.
    const pf::Point away = at(150, 600);
    touch(Kind::Down, from.x, from.y);
    touch(Kind::Move, away.x, away.y);
    touch(Kind::Move, from.x, from.y);
    touch(Kind::Up, from.x, from.y);
    EXPECT_EQ(taps, 1);
    tile->destruct();
}

TEST_F(FriendPickersTest, TurnRebuildsTheAskListInTheOtherLayoutWithoutTicks)
{
    friends(3, 0);
    auto dialog = shown(SendAskLifeRequestDialog::getInstance());
    // A copy of the layout's class name, since the turn gives the dialog another configuration to
    // compare with.
    const std::string before = dialog->config()->cls;
    tap(dialog->tiles()[0]);
    // A wide stage makes the dialog rebuild itself in place. The same dialog object keeps its
    // three friends but gets new tiles, so the earlier tick is gone and Send is out of reach
    // again.
    resize(1280, 720);
    advance(5);
    EXPECT_NE(dialog->config()->cls, before);
    ASSERT_EQ(dialog->tiles().size(), 3U);
    EXPECT_FALSE(dialog->tiles()[0]->selected());
    EXPECT_FALSE(dialog->getChild<Button>("accept_all_button")->touchable());
}

} // namespace

namespace {

TEST_F(FriendPickersTest, RewardsRowShowsEachBoosterWithItsCount)
{
    // The boosters come from the game's own data file in the source tree, found through a path the
    // build defines, so the row is checked against real entries.
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/boosters.json");
    std::stringstream text;
    text << file.rdbuf();
    ShopListItems::getInstance().initList(JsonRead::parse(text.str()));
    auto row = pf::make<RewardsForFriend>();
    row->setData();
    EXPECT_EQ(textOf(*row, "and_text"), LangManager::get("and"));
    EXPECT_EQ(textOf(*row, "text_reward_1"), "x1");
    EXPECT_EQ(textOf(*row, "text_reward_2"), "x1");
    auto place = row->getChild<pf::DisplayObjectContainer>("place_reward_1");
    // The icons are found by child name: booster 2 sits in the first place and booster 3 in the
    // second, each with a count of one.
    EXPECT_NE(place->getChildByName("use_booster_2"), nullptr);
    EXPECT_NE(row->getChild<pf::DisplayObjectContainer>("place_reward_2")->getChildByName("use_booster_3"), nullptr);
    row->destruct();
}

} // namespace

namespace {

TEST_F(FriendPickersTest, AskListOpensOneStepInOnlyWhenItOverflows)
{
    // Three tiles fit, so the list starts at 0; fourteen overflow it, so it starts one step in.
    for (const auto& [count, position] : {std::pair{3, 0.0}, std::pair{14, 1.0}}) {
        FriendsAllList::clear();
        friends(count, 0);
        auto dialog = SendAskLifeRequestDialog::getInstance();
        // Read before the dialog is ever shown, which means the starting position is set while the
        // dialog is being built.
        EXPECT_DOUBLE_EQ(dialog->scroller()->scrollPos(), position) << count;
        dialog->forceHide();
        advance(3);
        FriendPickers::resetForTests();
    }
}

} // namespace

namespace {

/// The invite picker with its promotion row's switches reachable.
class PromoInvites : public SendInvitesToFriendsDialog {
public:
    using SendInvitesToFriendsDialog::hidePromo;
    using SendInvitesToFriendsDialog::showPromo;
};

} // namespace

TEST_F(FriendPickersTest, TheInstalledOpenersBringUpTheirPickersAndTheInvitePromotionShowsAndHides)
{
    friends(2, 3);
    struct Opener {
        const char* name;
        std::function<void()> open;
        std::function<bool()> up;
    };
    GiftManager::instance().gift_to_buy = Gift{"7", "", 30, ""};
    // Each entry pairs the static hook that other parts of the interface call with a check that
    // the matching dialog exists, so a hook wired to the wrong picker is noticed.
    const std::vector<Opener> openers = {
        {"gift", [] { ShopItemGift::showGiftPicker(); }, [] { return SendGiftsToFriendsDialog::exists(); }},
        {"offer", [] { MapPanelLinks::showInviteFriends(); }, [] { return InviteFriendsDialog::exists(); }},
        {"start window", [] { StartWindowsManager::Links::showers["SendInvitesToFriendsDialog"](); },
         [] { return SendInvitesToFriendsDialog::exists(); }},
    };
    for (const Opener& opener : openers) {
        // Makes sure that a picker left from the previous round cannot pass for one that this
        // opener brought up.
        ASSERT_FALSE(opener.up()) << opener.name;
        opener.open();
        advanceSeconds(Dialog::SHOW_TIME + 0.2);
        EXPECT_TRUE(opener.up()) << opener.name;
        Dialog::destroyAll();
        advance(3);
    }
    // The gift picker forgets itself as it starts to hide, so that the next gift opens a new one.
    auto gifts = shown(SendGiftsToFriendsDialog::getInstance());
    gifts->hide();
    // Checked straight after hide(), with the closing animation still to run; the wait below lets
    // the old dialog finish.
    EXPECT_FALSE(SendGiftsToFriendsDialog::exists());
    advanceSeconds(Dialog::HIDE_TIME + 0.2);

    // Created directly instead of through getInstance(), because the test needs the subclass that
    // exposes the promotion switches.
    auto invites = pf::make<PromoInvites>();
    for (bool promo : {true, false}) {
        if (promo) {
            invites->showPromo();
        } else {
            invites->hidePromo();
        }
        EXPECT_EQ(invites->getChild("second_desc_text")->visible(), promo);
        // The rewards row is looked up in a way that may yield null, so a layout without it still
        // passes on the text alone.
        if (auto rewards = invites->child("rewards")) {
            EXPECT_EQ(rewards->visible(), promo);
        }
    }
    invites->destruct();
}

TEST_F(FriendPickersTest, ABoughtGiftIsAnnouncedToItsFriendsAndEveryInviteBatchEndRebuildsTheViralTasks)
{
    friends(1, 2);
    // The peer answers the purchase with "ok", and the announcement to the friend through the
    // social network follows from that answer.
    server->onCommand("buy_gift", [](const nlohmann::json&) { return nlohmann::json{{"buy_status", "ok"}}; });
    GiftManager::instance().gift_to_buy = Gift{"7", "", 30, ""};
    User::player().setCoins(40);
    auto dialog = shown(SendGiftsToFriendsDialog::getInstance());
    auto tiles = pageTiles(*dialog->grid());
    ASSERT_FALSE(tiles.empty());
    tap(tiles[0]);
    ASSERT_TRUE(runUntil([&] { return !network->requests.empty(); }));
    EXPECT_EQ(network->requests[0].message, LangManager::get("ny_gift_request"));
    EXPECT_EQ(network->requests[0].uids, std::vector<std::string>{tiles[0]->friendData()->network_id});

    int rebuilt = 0;
    // The hook holds a reference to the local counter, so it is emptied again at the end, before
    // the counter goes out of scope.
    SendInvitesToFriendsDialog::rebuildViralTasks = [&rebuilt] { ++rebuilt; };
    struct Batch {
        const char* what;
        std::function<void()> send;
        std::size_t invited;
        std::function<void(hd::test::FakeSocialNetwork::SentRequest&)> end;
    };
    // The batches cover failure, success and cancellation. Two friends do not play, so two are
    // invited, except in the "none" case, which still makes one network request, with an empty id
    // list.
    const std::vector<Batch> batches = {
        {"ok, failed", [] { SendInvitesToFriendsDialog::sendInviteRequestsOK(); }, 2,
         [](auto& sent) { sent.onFail(); }},
        {"mm, all, sent", [] { SendInvitesToFriendsDialog::sendInviteRequestsMM(true); }, 2,
         [](auto& sent) { sent.onOk(sent.uids); }},
        {"mm, failed", [] { SendInvitesToFriendsDialog::sendInviteRequestsMM(true); }, 2,
         [](auto& sent) { sent.onFail(); }},
        {"mm, none, cancelled", [] { SendInvitesToFriendsDialog::sendInviteRequestsMM(false); }, 0,
         [](auto& sent) { sent.onCancel(); }},
    };
    for (const Batch& batch : batches) {
        const std::size_t before = network->requests.size();
        // The count is compared with its value just before the batch, so an ending that rebuilt
        // the tasks twice would fail as surely as one that did not rebuild them.
        const int was = rebuilt;
        batch.send();
        ASSERT_EQ(network->requests.size(), before + 1) << batch.what;
        EXPECT_EQ(network->requests.back().uids.size(), batch.invited) << batch.what;
        batch.end(network->requests.back());
        EXPECT_EQ(rebuilt, was + 1) << batch.what;
    }
    SendInvitesToFriendsDialog::rebuildViralTasks = {};
}

TEST_F(FriendPickersTest, TheWideAskAndOpenLocationDialogsListTheirPlainTilesAndTheirInviteButtonOpensTheNetwork)
{
    friends(2, 1);
    // Built directly, not through getInstance(), so these dialogs are separate from the shared
    // instance and have to be destructed by hand.
    auto ask = pf::make<SendAskLifeRequestDialog>();
    EXPECT_EQ(ask->config()->cls, UIParser::qualifiedName(SendAskLifeRequestDialog::LAYOUT));
    ASSERT_EQ(ask->tiles().size(), 2U);
    for (const auto& tile : ask->tiles()) {
        // typeid on the dereferenced pointer gives the dynamic type, so a subclass of the tile
        // would fail here where a cast would accept it.
        EXPECT_EQ(typeid(*tile), typeid(RequestDialogFriendItem));
    }
    ask->destruct();

    auto open = pf::make<SendOpenLocationRequestDialog>();
    EXPECT_EQ(open->config()->cls, UIParser::qualifiedName(SendOpenLocationRequestDialog::LAYOUT));
    ASSERT_EQ(open->tiles().size(), 2U);
    EXPECT_EQ(typeid(*open->tiles()[0]), typeid(RequestDialogFriendItem));
    auto send = open->getChild<Button>("accept_all_button");
    EXPECT_FALSE(open->getChild("check_all")->visible());
    EXPECT_TRUE(send->visible());
    EXPECT_FALSE(send->touchable());
    tap(open->tiles()[0]);
    EXPECT_TRUE(send->touchable());
    // The box that the dialog hides ticks every tile, and its recount then unselects them all.
    auto box = open->getChild<Button>("check_all");
    box->setSelected(true);
    tap(box);
    EXPECT_FALSE(open->tiles()[0]->selected() || open->tiles()[1]->selected());
    EXPECT_FALSE(send->touchable());
    tap(open->getChild<Button>("invite_button"));
    EXPECT_EQ(network->inviteWindows, 1);
    open->destruct();

    // Without friends the wide dialog hides Send.
    FriendsAllList::clear();
    FriendsAppList::clear();
    auto empty = pf::make<SendOpenLocationRequestDialog>();
    EXPECT_TRUE(empty->tiles().empty());
    EXPECT_FALSE(empty->getChild("accept_all_button")->visible());
    empty->destruct();

    // A tile made from a friend's record shows that friend.
    auto tile = RequestDialogFriendItem::factory(profile("p7"));
    EXPECT_EQ(tile->friendData()->network_id, "p7");
}

TEST_F(FriendPickersTest, TheStatusTaskSetsThePlayersStatusAndReportsItOnlyOnceTheNetworkHasSetIt)
{
    auto row = pf::make<ViralActionConditionView>();
    row->setType("status");
    row->setData(false, 0, 0);
    row->button()->click();
    ASSERT_EQ(network->statuses.size(), 1U);
    EXPECT_EQ(network->statuses[0].text, LangManager::get("status_playing"));
    // A refusal from the network must not be reported. The same callback is called again below
    // with true, standing for a later success.
    network->statuses[0].done(false);
    // The condition is never true, so this simply runs 20 frames and gives a wrongly sent command
    // time to reach the server before the check.
    runUntil([] { return false; }, 20);
    EXPECT_TRUE(commands("v_action").empty());
    network->statuses[0].done(true);
    ASSERT_TRUE(runUntil([&] { return !commands("v_action").empty(); }));
    EXPECT_EQ(commands("v_action")[0].request["va_status"], 1);
    row->destroy();
}
