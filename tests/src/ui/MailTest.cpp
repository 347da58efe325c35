/*
 * Plays the mailbox, gift, road block and start window dialogs from end to end and checks three
 * outcomes: what the dialogs show, which commands the loopback server got and which messages the
 * network adapter was handed. Each test starts with startMap(), fills the shared lists (mail,
 * friends, gifts, unlocks), opens a dialog and then steps frames with runUntil(), because answers
 * arrive some frames after a click. The lists and dialog instances are static, so the data has to
 * be in place before the dialog that reads it is opened, and forget() clears what these tests
 * leave behind.
 */
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Actions.h"
#include "data/Booster.h"
#include "data/GiftManager.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserMail.h"
#include "data/Userlevels.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/ImageLoader.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/mail/MailDialog.h"
#include "ui/dialogs/mail/MailItem.h"
#include "ui/dialogs/mail/MailLinks.h"
#include "ui/dialogs/promo/CompetitionDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/gifts/GiftContentDialog.h"
#include "ui/gifts/GiftContentItemView.h"
#include "ui/gifts/OpenGiftDialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <typeinfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns seconds of the lock countdown into frames: a wait for 2 seconds is 2 * 30 = 60 frames.
constexpr int FRAMES_PER_SECOND = 30;
/// The last level of the third location, which a road block closes.
constexpr int GATE_LEVEL = 45;

// The last name is made from the id, so profile("11", "Masha") is "Masha L11". The default sex "2"
// leads to the man's gift titles, while "1" and an empty text both lead to the woman's.
pf::Ref<hd::SocApiUser> profile(const std::string& id, const std::string& name, const char* sex = "2")
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = name;
    user->last_name = "L" + id;
    user->sex = sex;
    return user;
}

// Type goes in as a number but value and id as texts. Some tests write a record by hand with
// request_id as a text or with fields left out, so that both shapes are read.
hd::Json mail(const std::string& from, int type, const std::string& value = "1", const std::string& id = "1")
{
    return {{"user_id", from}, {"request_id", type}, {"value", value}, {"id", id}};
}

/// The player's name as the answers carry it: the network's profile, or a blank without one.
std::string playerName()
{
    const pf::Ref<hd::SocApiUser>& me = hd::ZelSocApi::socApiUser();
    return me ? me->first_name + " " + me->last_name : std::string(" ");
}

/// Whether a holder of the layout shows a picture put into it.
bool showsPicture(const hd::Container& dialog, std::string_view holder)
{
    // The holder has to be in the layout, as the result is used unchecked. Only its direct
    // children are looked at; a picture nested deeper does not count.
    auto box = dialog.getChild<pf::DisplayObjectContainer>(holder);
    for (int i = 0; i < box->numChildren(); ++i) {
        if (std::dynamic_pointer_cast<pf::Image>(box->getChildAt(i))) {
            return true;
        }
    }
    return false;
}

std::string textOf(const hd::Container& dialog, std::string_view part)
{
    auto field = dialog.child<pf::TextField>(part);
    return field ? field->text() : std::string("<none>");
}

/// The real game on a headless runtime, taken to the map and then played on a social network whose game server is a
/// loopback peer; the network adapter records the messages the game hands it.
class MailTest : public hd::test::GameTest {
protected:
    // The request hook has to go as well as the lists: one test puts in a lambda that holds its
    // local counter by reference, and a call after that test has ended would write to a dead
    // variable.
    void forget() override
    {
        GameTest::forget();
        hd::RoadBlockFriendItem::showOpenLocationRequest = {};
        hd::UserMail::clear();
        hd::GiftManager::instance().clear();
    }

    // Masha (11), Petya (12) and Olya (13) are all friends, but only 11 and 12 are in the app
    // list. An id outside these three, such as 99, is a stranger to the mailbox.
    void startMap(int level)
    {
        startTitle();
        driver->advance(30);
        openAllLevels();
        enterMap(level);
        useServer();
        hd::User::player().socData = profile("77", "Ivan");
        hd::FriendsAllList::setAllFriends({profile("11", "Masha", "1"), profile("12", "Petya"), profile("13", "Olya")});
        hd::FriendsAppList::setAppFriends({"11", "12"});
    }

    // The texts are copied in the order they were handed over, so a result stays valid after a
    // test clears the network's requests.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& request : network->requests) {
            texts.push_back(request.message);
        }
        return texts;
    }

    // Asks exists() first because getInstance() is also how openMailbox() gets its first mailbox;
    // polling for a closed one must not ask for an instance.
    static bool mailboxUp() { return hd::MailDialog::exists() && hd::MailDialog::getInstance()->onScreen(); }

    // The mail is stored before the dialog is shown, since the rows are built from it. EXPECT_TRUE
    // is used because a fatal gtest assertion can't stand in a function that returns a value.
    pf::Ref<hd::MailDialog> openMailbox(const hd::Json& incoming)
    {
        hd::UserMail::setInMail(incoming);
        hd::MailDialog::getInstance()->show();
        EXPECT_TRUE(runUntil(mailboxUp));
        return hd::MailDialog::getInstance();
    }

    /// Taps a row's accept button and lets the probe answer. The row is held here: accepting rebuilds the list
    /// that it came from.
    void accept(pf::Ref<hd::MailItem> row)
    {
        row->getChild<hd::Button>("btn_accept")->click();
        // Gives up after 200 frames without failing, so callers check the list or the sent
        // commands themselves. The lambda keeps its own reference to the row through the wait.
        runUntil([row] { return row->accepted(); }, 200);
    }

    static pf::Ref<hd::RoadBlockDialog> roadBlock() { return hd::RoadBlockDialog::getInstance(); }
    static bool roadBlockUp() { return hd::RoadBlockDialog::exists() && roadBlock()->onScreen(); }

    // Returns void so that ASSERT_TRUE can be used. A failure there leaves only this helper, and
    // the calling test goes on with its next line.
    void pressShiftQ()
    {
        driver->runtime().injectKey(pf::Key::Letter, 'Q', true);
        ASSERT_TRUE(runUntil(roadBlockUp, 100));
    }
};

// Follows two rows through their whole life: a life asked for (5) is answered with a life (6), and
// a life received (6) with thanks (8). The stranger's record has a text as its request_id and no
// value or id, so the list is also built from a record with gaps.
TEST_F(MailTest, ListsFriendsRequestsAnswersEachAndClosesAfterTheLast)
{
    startMap(3);
    // Type 7 never reaches the mailbox, and a stranger's request is neither listed nor dropped.
    auto mailbox = openMailbox(hd::Json::array(
        {mail("11", 5), mail("12", 6), mail("11", 7), hd::Json{{"user_id", "99"}, {"request_id", "5"}}}));
    // Checked with ASSERT because the next lines index the list.
    ASSERT_EQ(mailbox->messageList().size(), 2U);
    EXPECT_EQ(textOf(*mailbox, "nomail_txt"), "");
    const pf::Ref<hd::MailItem> asked = mailbox->messageList()[0];
    EXPECT_EQ(textOf(*asked, "title_txt"), hd::LangManager::get("life_asked"));
    EXPECT_EQ(textOf(*asked, "desc_txt"), "Masha " + hd::LangManager::get("life_asked_desc"));
    // Counts the two records that can be listed, not the four that came in.
    EXPECT_EQ(hd::UserMail::hasMail(), 2);

    // The life asked for goes to the friend: the network gets "post_send_life" twice, and once it has taken the
    // request the server records a life (6) for the friend.
    accept(asked);
    ASSERT_TRUE(runUntil([this] { return sent("accept").size() == 1; }));
    EXPECT_EQ(hd::JsonRead::textAt(sent("accept")[0].request, "friend_id"), "11");
    const std::string lifeText = hd::LangManager::getText("post_send_life", playerName());
    const std::vector<std::string> handed = messages();
    EXPECT_EQ(std::count(handed.begin(), handed.end(), lifeText), 2);
    // Guards front() below, which is undefined on an empty vector.
    ASSERT_FALSE(network->requests.empty());
    // Plays the network's part: the adapter only records messages, so the success callback is
    // called by hand. The server's record of the life waits for this call.
    network->requests.front().onOk({"11"});
    ASSERT_TRUE(runUntil([this] { return sent("request_friends").size() == 1; }));
    EXPECT_EQ(hd::JsonRead::intAt(sent("request_friends")[0].request, "request_id"), 6);
    EXPECT_EQ(hd::JsonRead::intAt(sent("request_friends")[0].request, "value"), 1);
    ASSERT_EQ(mailbox->messageList().size(), 1U);
    EXPECT_TRUE(mailboxUp());

    // A turn rebuilds the mailbox with the row still waiting.
    driver->resize(1280, 720);
    driver->advance(10);
    // The row that was answered must not come back when the list is rebuilt; only the request of
    // type 6 from friend 12 is left.
    ASSERT_EQ(mailbox->messageList().size(), 1U);
    EXPECT_EQ(mailbox->messageList()[0]->message()->request_id, 6);

    // A life received is thanked with request 8 and the thanks text; the last row closes the mailbox.
    network->requests.clear();
    // The recorded requests were emptied just before, so messages() below can be compared as a
    // whole with the single thanks text.
    accept(mailbox->messageList()[0]);
    ASSERT_TRUE(runUntil([this] { return sent("accept").size() == 2; }));
    ASSERT_TRUE(runUntil([this] { return sent("request_friends").size() == 2; }));
    EXPECT_EQ(hd::JsonRead::intAt(sent("request_friends")[1].request, "request_id"), 8);
    EXPECT_EQ(messages(), std::vector<std::string>{hd::LangManager::get("post_send_life_thanks")});
    EXPECT_TRUE(runUntil([] { return !hd::MailDialog::exists(); }, 60));
    EXPECT_EQ(hd::UserMail::hasMail(), 0);
    // The map panel's counter went down with each row and is gone now.
    auto mailButton = hd::MainPanel::instance()->getChild<hd::Button>("btnMail");
    EXPECT_EQ(mailButton->label(), "");
    EXPECT_FALSE(mailButton->getChild("counter")->visible());
    // Of the four records, type 7 was dropped and two were answered, which leaves the one from 99.
    // It stays stored although hasMail() gives 0, because that count covers only what can be
    // listed.
    ASSERT_EQ(hd::UserMail::getInMail().size(), 1U);
    EXPECT_EQ(hd::UserMail::getInMail()[0]->user_id, "99");
}

// The only record comes from a stranger, so the stored mail is not empty but the list is.
TEST_F(MailTest, TheMapPanelsMailButtonOpensTheMailboxAndEmptyItSaysSo)
{
    startMap(3);
    hd::UserMail::setInMail(hd::Json::array({mail("99", 5)}));
    driver->tap("btnMail");
    ASSERT_TRUE(runUntil(mailboxUp));
    auto mailbox = hd::MailDialog::getInstance();
    EXPECT_TRUE(mailbox->messageList().empty());
    EXPECT_EQ(textOf(*mailbox, "nomail_txt"), hd::LangManager::get("mailno"));
    EXPECT_FALSE(mailbox->getChild("accept_all_button")->visible());
    // Waits 60 frames to show that an empty mailbox stays open by itself. It closes after its last
    // row is accepted, not merely because it has no rows.
    driver->advance(60);
    EXPECT_TRUE(mailboxUp());
}

// Puts one message of each wording into a single mailbox and compares the rows by position, so the
// order of the table has to be the order of the list.
TEST_F(MailTest, EachRequestTypeIsWordedByItsTable)
{
    startMap(3);
    hd::User::player().socData = profile("77", "Ivan");
    using hd::LangManager;
    // Expected words for one message. Texts are stored already translated, except the button,
    // which is kept as a key and looked up during the comparison.
    struct Case {
        hd::Json message;
        std::string button; // "" for the layout's words
        std::string title;
        std::string description;
    };
    const std::string layoutTitle = "Весточка от друга";
    const std::string layoutText = "Друг кое-что прислал тебе. Загляни!";
    // Value matters for type 3: "11" has its own words, while "2" keeps the layout's. Types 1002
    // and 1003 name the player, Ivan, and not the sender, and join the name to the text without a
    // space. Types 2 and 1010 change nothing in the layout.
    const Case cases[] = {
        {mail("12", 1), "button_send_lives", LangManager::get("location_locked"),
         "Petya " + LangManager::get("location_locked_desc")},
        {mail("12", 3, "11"), "button_accept", LangManager::get("life_recieved_bonus"),
         "Petya " + LangManager::get("life_recieved_bonus_desc")},
        {mail("12", 3, "2"), "button_accept", layoutTitle, layoutText},
        {mail("12", 6), "button_accept", LangManager::get("life_recieved"),
         "Petya " + LangManager::get("life_recieved_desc")},
        {mail("12", 8), "button_accept", LangManager::get("mail_title_thx"), LangManager::get("invite_request")},
        {hd::Json{{"user_id", "12"}, {"request_id", "5"}}, "button_send_lives", LangManager::get("life_asked"),
         "Petya " + LangManager::get("life_asked_desc")},
        {mail("12", 1010, "7"), "", layoutTitle, layoutText},
        {mail("12", 1003), "button_accept", LangManager::get("seeds_received"),
         "Ivan" + LangManager::get("invite_response_gift")},
        {mail("12", 1002), "button_accept", LangManager::get("seeds_received"),
         "Ivan" + LangManager::get("invite_response_gift")},
        {mail("12", 2), "", layoutTitle, layoutText},
    };
    hd::Json incoming = hd::Json::array();
    for (const Case& c : cases) {
        incoming.push_back(c.message);
    }
    auto mailbox = openMailbox(incoming);
    // Stops the test on a wrong count, since the loop below uses the table's index on the list.
    ASSERT_EQ(mailbox->messageList().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const hd::MailItem& row = *mailbox->messageList()[i];
        // An empty key stands for the label the layout already carries, so it is not looked up.
        // The dumped message tells which case failed.
        EXPECT_EQ(row.getChild<hd::Button>("btn_accept")->label(),
                  c.button.empty() ? "Принять" : LangManager::get(c.button))
            << c.message.dump();
        EXPECT_EQ(textOf(row, "title_txt"), c.title) << c.message.dump();
        EXPECT_EQ(textOf(row, "desc_txt"), c.description) << c.message.dump();
    }
}

// A request to open a location (1) gets a single message on the network, and unlike a life asked
// for it leads to no request_friends command.
TEST_F(MailTest, ALocationRequestIsAnsweredOnTheNetworkOnly)
{
    startMap(3);
    // The mailbox as a start window.
    hd::UserMail::setInMail(hd::Json::array({mail("12", 1), mail("12", 1)}));
    // Opens the mailbox by its name through the start windows instead of calling show(), so this
    // way in is covered too.
    hd::StartWindowsManager::instance().add_to_show("MailDialog");
    ASSERT_TRUE(runUntil(mailboxUp));
    auto mailbox = hd::MailDialog::getInstance();
    ASSERT_EQ(mailbox->messageList().size(), 2U);
    accept(mailbox->messageList()[0]);
    ASSERT_TRUE(runUntil([this] { return sent("accept").size() == 1; }));
    EXPECT_EQ(messages(), std::vector<std::string>{hd::LangManager::getText("post_accept", playerName())});
    // The answer goes back to the sender of the accepted row.
    EXPECT_EQ(network->requests[0].uids, std::vector<std::string>{"12"});
    // The condition is never true, so this runs the full 20 frames. That gives an unwanted command
    // time to arrive before the check that there is none.
    runUntil([] { return false; }, 20);
    EXPECT_TRUE(sent("request_friends").empty());
    // Two requests from one friend are two rows, accepted one by one.
    EXPECT_EQ(mailbox->messageList().size(), 1U);
    EXPECT_TRUE(mailboxUp());
}

// Compares two ways to empty rows in bulk: removal by type, which tells no one, and accepting all,
// which tells the server but sends the friends nothing.
TEST_F(MailTest, RemovingByTypeSendsNothingAndAcceptAllAnswersNoOne)
{
    startMap(3);
    auto mailbox = openMailbox(hd::Json::array({mail("11", 6), mail("12", 5), mail("13", 6), mail("11", 8)}));
    ASSERT_EQ(mailbox->messageList().size(), 4U);
    // Takes out both rows of type 6, from friends 11 and 13, in the list and in the stored mail
    // alike. Types 5 and 8 remain.
    mailbox->removeMailsByRequestId(6);
    ASSERT_EQ(mailbox->messageList().size(), 2U);
    EXPECT_EQ(hd::UserMail::getInMail().size(), 2U);
    mailbox->acceptAll();
    // The rows are gone as soon as acceptAll() returns, while the commands reach the server some
    // frames later.
    EXPECT_TRUE(mailbox->messageList().empty());
    ASSERT_TRUE(runUntil([this] { return sent("accept").size() == 2; }));
    // Both answers are in flight at once, so the server may take them in either order.
    std::vector<int> answered;
    for (const hd::test::ReceivedCommand& command : sent("accept")) {
        answered.push_back(hd::JsonRead::intAt(command.request, "request_id"));
    }
    std::sort(answered.begin(), answered.end());
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(answered, (std::vector<int>{5, 8}));
    EXPECT_TRUE(network->requests.empty());
    EXPECT_TRUE(runUntil([] { return !hd::MailDialog::exists(); }, 60));
}

// The connection is probed before a row is accepted. When the probe fails, the row stays and no
// accept command goes out, so the player can try again.
TEST_F(MailTest, NoConnectionKeepsTheRow)
{
    startMap(3);
    auto mailbox = openMailbox(hd::Json::array({mail("11", 6)}));
    hd::test::PeerReply refused;
    refused.status = 500;
    refused.body = "0";
    server->setProbe(refused);
    // Clicks the button directly because accept() waits for the row to be accepted, which must not
    // happen here.
    mailbox->messageList()[0]->getChild<hd::Button>("btn_accept")->click();
    // Runs all 120 frames so that a late accept command would be seen.
    runUntil([] { return false; }, 120);
    EXPECT_EQ(mailbox->messageList().size(), 1U);
    EXPECT_TRUE(sent("accept").empty());
    EXPECT_TRUE(mailboxUp());
}

// Removing a row while the list is scrolled to its end has to pull the position back, or an empty
// place would stay in view.
TEST_F(MailTest, AShorterListScrollsNoFurtherThanItsRows)
{
    startMap(3);
    hd::Json incoming = hd::Json::array();
    for (int i = 0; i < 6; ++i) {
        incoming.push_back(mail("11", 6));
    }
    auto mailbox = openMailbox(incoming);
    const pf::Ref<hd::HScroll>& scroll = mailbox->scroll();
    ASSERT_TRUE(scroll);
    // Six rows with a highest position of 2 mean that four rows are in view at once.
    ASSERT_EQ(scroll->scrollMax(), 2);
    scroll->scrollTo(2);
    accept(mailbox->messageList().back());
    ASSERT_EQ(mailbox->messageList().size(), 5U);
    EXPECT_EQ(scroll->scrollMax(), 1);
    // Five rows leave a highest position of 5 - 4 = 1, so the old position 2 is cut to 1.
    EXPECT_EQ(scroll->scrollPos(), 1);
    // The rows close up in their order.
    const auto& rows = mailbox->messageList();
    // Starts at the second row and wants each one to begin below the bottom edge of the row before
    // it, which proves both the order and that no rows overlap.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GT(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height());
    }
}

// A gift row hands over to its own dialog: the mailbox goes away, and the record is settled by
// open_gift, not by accept.
TEST_F(MailTest, AGiftRowOpensOneGiftDialogAndSendsNoAccept)
{
    startMap(3);
    // The library entry is found by the mail's value, "7" here. The record's own id, "42", is what
    // open_gift sends later.
    hd::GiftManager::instance().setData(
        hd::Json{{"gifts_lib", hd::Json::array({{{"id", "7"}, {"photo", "gift_box"}}})}});
    auto mailbox = openMailbox(hd::Json::array({mail("12", 1010, "7", "42")}));
    ASSERT_EQ(mailbox->messageList().size(), 1U);
    const pf::Ref<hd::MailItem> row = mailbox->messageList()[0];
    // Two taps while the probe is out make one gift dialog.
    row->getChild<hd::Button>("btn_accept")->click();
    row->getChild<hd::Button>("btn_accept")->click();
    // The current dialog may be null between two dialogs, so that is tested before its type.
    auto giftShown = [] {
        auto current = hd::Dialog::current();
        return current && current->onScreen() && dynamic_cast<hd::OpenGiftDialog*>(current.get()) != nullptr;
    };
    ASSERT_TRUE(runUntil(giftShown));
    EXPECT_FALSE(hd::MailDialog::exists());
    int gifts = 0;
    // Looks through all created dialogs, because a second gift dialog could be waiting unseen
    // behind the current one.
    for (const auto& dialog : hd::Dialog::createdDialogs()) {
        gifts += dynamic_cast<hd::OpenGiftDialog*>(dialog.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(gifts, 1);
    EXPECT_TRUE(sent("accept").empty());
    // Showing the gift is not yet taking it, so the record stays in the stored mail.
    EXPECT_EQ(hd::UserMail::getInMail().size(), 1U);

    auto gift = std::dynamic_pointer_cast<hd::OpenGiftDialog>(hd::Dialog::current());
    // Petya has the default sex "2", which picks the man's title.
    EXPECT_EQ(textOf(*gift, "title_1"), hd::LangManager::getText("ny_open_gift_title_man_1", "Petya"));
    EXPECT_FALSE(gift->getChild("cat")->visible());
    EXPECT_TRUE(gift->getChild("close_button")->visible());
    EXPECT_TRUE(showsPicture(*gift, "gift_icon_holder"));

    // A failed exchange arms the open button again; the next answer closes the dialog.
    hd::test::PeerReply broken;
    broken.status = 500;
    broken.body = "nonsense";
    // Stays in force until it is lifted with nullopt, so what is sent during the long wait below
    // fails as well.
    server->misbehave(broken);
    gift->getChild<hd::Button>("okBtn")->click();
    // The second press falls into the running exchange and must not start another.
    gift->getChild<hd::Button>("okBtn")->click();
    ASSERT_TRUE(runUntil([this] { return server->commands().size() > 0 && sent("open_gift").size() == 1; }));
    runUntil([] { return false; }, 400);
    EXPECT_GE(sent("open_gift").size(), 1U);
    EXPECT_TRUE(gift->onScreen());
    server->misbehave(std::nullopt);
    // Counted anew because the check above allows more than one command by now. The next press has
    // to add exactly one.
    const std::size_t before = sent("open_gift").size();
    gift->getChild<hd::Button>("okBtn")->click();
    ASSERT_TRUE(runUntil([gift] { return !gift->onScreen(); }));
    ASSERT_EQ(sent("open_gift").size(), before + 1);
    EXPECT_EQ(hd::JsonRead::intAt(sent("open_gift").back().request, "r_id"), 42);
}

// A record without user_id counts as a gift from the game. It shows the cat in place of the
// friend's frame and hides the close button, so opening is the only way on.
TEST_F(MailTest, AGiftFromTheGameHasNoWayOutButOpening)
{
    startMap(3);
    auto record = std::make_shared<hd::MailRecord>(
        hd::MailRecord::read(hd::Json{{"request_id", 1010}, {"value", "9"}, {"id", "3"}}));
    // Made straight from a record, without a mailbox, so only the dialog's own rules are at work.
    auto gift = pf::make<hd::OpenGiftDialog>(record);
    gift->show();
    ASSERT_TRUE(runUntil([gift] { return gift->onScreen(); }));
    EXPECT_FALSE(gift->getChild("close_button")->visible());
    EXPECT_FALSE(gift->getChild("friend_frame")->visible());
    EXPECT_TRUE(gift->getChild("cat")->visible());
    EXPECT_EQ(textOf(*gift, "title_1"), hd::LangManager::get("ny31_open_gift_title1"));
    // No such gift in the library: no picture, and the dialog still works.
    EXPECT_FALSE(showsPicture(*gift, "gift_icon_holder"));
    gift->getChild<hd::Button>("okBtn")->click();
    ASSERT_TRUE(runUntil([gift] { return !gift->onScreen(); }));
    ASSERT_EQ(sent("accept_ny_gift").size(), 1U);
    // For a gift from the game r_id is the record's value, 9, and not its id, 3. A friend's gift
    // does it the other way round and sends the id.
    EXPECT_EQ(hd::JsonRead::intAt(sent("accept_ny_gift")[0].request, "r_id"), 9);
}

// Only the sender's sex decides between the two sets of titles, and an empty sex falls on the same
// side as "1".
TEST_F(MailTest, AFemaleOrUnknownSenderGetsTheOtherTitles)
{
    startMap(3);
    hd::FriendsAllList::setAllFriends({profile("11", "Masha", "1"), profile("14", "Sasha", "")});
    for (const char* sender : {"11", "14"}) {
        auto record = std::make_shared<hd::MailRecord>(hd::MailRecord::read(mail(sender, 1010, "7")));
        // The dialog is not shown here: its titles and the frame's hint are already filled in when
        // it has been made.
        auto gift = pf::make<hd::OpenGiftDialog>(record);
        const std::string name = hd::FriendsAllList::getFriendById(sender)->first_name;
        EXPECT_EQ(textOf(*gift, "title_1"), hd::LangManager::getText("ny_open_gift_title_woman_1", name));
        EXPECT_EQ(textOf(*gift, "title_2"), hd::LangManager::get("ny_open_gift_title_woman_2"));
        EXPECT_EQ(gift->getChild<hd::Container>("friend_frame")->hint, name);
    }
}

// Runs the same dialog with and without a sender. With one, the button sends thanks to that friend
// before the shop opens; without one, it only opens the shop.
TEST_F(MailTest, GiftContentMakesACentredRowAndLeadsToTheShop)
{
    startMap(3);
    struct Case {
        hd::Json content;
        std::string button;
        std::size_t messages;
    };
    const Case cases[] = {
        {{{"content", {{"booster_3", 2}, {"seeds_1", 50}}}, {"sender", "12"}}, "ny_thanks_button", 1},
        {{{"content", {{"booster_999", 4}}}}, "new_year31_dialog_button", 0},
    };
    for (const Case& c : cases) {
        // Each case counts its messages from zero.
        network->requests.clear();
        // The gift manager's data update shows what a gift held.
        hd::GiftManager::instance().setData(hd::Json{{"gift_content", c.content}});
        ASSERT_TRUE(runUntil([] {
            auto current = hd::Dialog::current();
            return current && current->onScreen() && dynamic_cast<hd::GiftContentDialog*>(current.get());
        }));
        auto dialog = std::dynamic_pointer_cast<hd::GiftContentDialog>(hd::Dialog::current());
        EXPECT_EQ(dialog->getChild<hd::Button>("okBtn")->label(), hd::LangManager::get(c.button));
        const auto& tiles = dialog->tiles();
        ASSERT_EQ(tiles.size(), c.content["content"].size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // Tiles stand side by side without a gap: the first at 0, the second at one tile's
            // width.
            EXPECT_EQ(tiles[i]->x(), static_cast<double>(i) * tiles[0]->width());
            // The tile is matched to its count by name, so the check does not depend on the order
            // in which the JSON object is walked.
            const std::string& key = tiles[i]->itemName();
            EXPECT_EQ(textOf(*tiles[i], "count_txt"), "x" + c.content["content"][key].dump()) << key;
            // An item with no known picture still gets its tile and count, only without an icon.
            EXPECT_EQ(tiles[i]->hasIcon(), key != "booster_999") << key;
        }
        auto holder = dialog->getChild<pf::DisplayObjectContainer>("gifts_holder");
        // The centre is cut to a whole number: a row 200 wide in a holder 301 wide would start at
        // 50, not 50.5.
        EXPECT_EQ(dialog->row()->x(), std::trunc((holder->width() - dialog->row()->width()) / 2));
        dialog->getChild<hd::Button>("okBtn")->click();
        // A second press must not send the thanks twice; the count of messages below would show
        // it.
        dialog->getChild<hd::Button>("okBtn")->click();
        ASSERT_TRUE(runUntil([] { return hd::ShopDialog::getInstance()->onScreen(); }));
        EXPECT_EQ(network->requests.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(network->requests[0].message, hd::LangManager::get("ny_thanks_request"));
            EXPECT_EQ(network->requests[0].uids, std::vector<std::string>{"12"});
        }
        hd::ShopDialog::getInstance()->hide();
        // The queue has to be empty before the next round, or the next gift's dialog would have to
        // wait behind the shop.
        ASSERT_TRUE(runUntil([] { return hd::Dialog::queue().empty(); }));
    }
}

// Checks the ask button with friends who play and again without them. The road block is closed and
// the queue emptied in between, so that the second press of the keys opens a fresh one.
TEST_F(MailTest, ShiftQOpensTheRoadBlockWhoseAskLeadsToTheRequestDialog)
{
    startMap(GATE_LEVEL);
    hd::LocationList::getInstance().initFriendsUnlock(hd::Json::array(
        {{{"who_unlock_user_id", "11"}, {"level_id", GATE_LEVEL}}, {{"who_unlock_user_id", "12"}, {"level_id", 30}}}));
    pressShiftQ();
    auto dialog = roadBlock();
    EXPECT_EQ(textOf(*dialog, "desc_text_spam_friend"), hd::LangManager::getText("desc_text_spam_friend", "2/3"));
    // With no lock time the countdown keeps the layout's words.
    EXPECT_FALSE(dialog->openLockTimer());
    EXPECT_EQ(textOf(*dialog, "time_text"), "-:--:--");
    // Full opacity is the enabled look; with no friends in the app list the button takes
    // DISABLED_ALPHA instead.
    EXPECT_EQ(dialog->child<hd::Button>("ask_button")->alpha(), 1);
    dialog->child<hd::Button>("ask_button")->click();
    // The request dialog comes up once the road block has gone.
    ASSERT_TRUE(runUntil([] { return !hd::RoadBlockDialog::exists(); }, 60));
    ASSERT_TRUE(runUntil(
        [] {
            return hd::SendOpenLocationRequestDialog::exists() &&
                   hd::SendOpenLocationRequestDialog::getInstance()->onScreen();
        },
        60));
    hd::SendOpenLocationRequestDialog::getInstance()->hide();
    ASSERT_TRUE(runUntil([] { return hd::Dialog::queue().empty(); }));

    // Without friends who play the ask does nothing.
    int asked = 0;
    // Replaces the opening of the request dialog with a counter, so an ask that did go through
    // would be counted.
    hd::RoadBlockFriendItem::showOpenLocationRequest = [&asked] { ++asked; };
    hd::FriendsAppList::setAppFriends({});
    pressShiftQ();
    EXPECT_EQ(roadBlock()->child<hd::Button>("ask_button")->alpha(), hd::RoadBlockDialog::DISABLED_ALPHA);
    roadBlock()->child<hd::Button>("ask_button")->click();
    // Gives a click 10 frames to take effect before the counter is trusted to be 0.
    driver->advance(10);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(roadBlockUp());
}

// Tries the purchase twice, with no gold and with enough. Both go through the confirming popup;
// the road block gives way only after the server has answered "ok".
TEST_F(MailTest, BuyingTheWayOnHidesTheRoadBlock)
{
    startMap(GATE_LEVEL);
    // Too little gold: the bank opens and the road block stays.
    hd::User::player().setCoins(0);
    pressShiftQ();
    roadBlock()->child<hd::Button>("buy_button")->click();
    ASSERT_TRUE(
        runUntil([] { return hd::PurchaseProofPopUp::exists() && hd::PurchaseProofPopUp::instance()->onScreen(); }));
    hd::PurchaseProofPopUp::instance()->getChild<hd::Button>("btn_accept")->click();
    ASSERT_TRUE(runUntil([] { return hd::BuySeedsPopup::exists(); }));
    // Leaves 30 frames for a wrong hide or purchase to show before both are ruled out.
    driver->advance(30);
    EXPECT_TRUE(hd::RoadBlockDialog::exists());
    EXPECT_TRUE(sent("buy_booster").empty());
    hd::BuySeedsPopup::instance()->forceHide();
    // The confirming popup may have closed by itself when the bank opened, so it is hidden only if
    // it still exists.
    if (hd::PurchaseProofPopUp::exists()) {
        hd::PurchaseProofPopUp::instance()->forceHide();
    }
    roadBlock()->forceHide();
    ASSERT_TRUE(runUntil([] { return !hd::RoadBlockDialog::exists(); }, 60));

    hd::User::player().setCoins(100);
    // Set before the purchase, because the road block acts on the status in this answer.
    server->onCommand("buy_booster", [](const nlohmann::json&) { return nlohmann::json{{"buy_status", "ok"}}; });
    pressShiftQ();
    auto buy = roadBlock()->child<hd::Button>("buy_button");
    auto price = buy->child<pf::TextField>("price_txt");
    ASSERT_TRUE(price);
    // The price shown comes from the shop's entry "102", the same id that the purchase sends
    // below.
    EXPECT_EQ(price->text(), std::to_string(hd::ShopListItems::getInstance().getBoosterById("102")->getPrice()));
    buy->click();
    ASSERT_TRUE(
        runUntil([] { return hd::PurchaseProofPopUp::exists() && hd::PurchaseProofPopUp::instance()->onScreen(); }));
    hd::PurchaseProofPopUp::instance()->getChild<hd::Button>("btn_accept")->click();
    ASSERT_TRUE(runUntil([this] { return !sent("buy_booster").empty(); }));
    EXPECT_EQ(hd::JsonRead::textAt(sent("buy_booster")[0].request, "booster_id"), "102");
    EXPECT_TRUE(runUntil([] { return !hd::RoadBlockDialog::exists(); }));
}

// The connect button and the ask button share one place, and the network setting decides which of
// them is seen. It is read when the road block opens, so the test changes it only while none is
// up.
TEST_F(MailTest, WithoutANetworkTheConnectButtonCoversTheAsk)
{
    startMap(GATE_LEVEL);
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::NO);
    pressShiftQ();
    // One button is shared and moved from parent to parent, so its parent tells who is showing it
    // now.
    const pf::Ref<hd::SocNetworkButtonMobile>& connect = hd::Main::socNetworkButtonInstance;
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->parent(), roadBlock().get());
    EXPECT_TRUE(connect->visible());
    EXPECT_FALSE(roadBlock()->child<hd::Button>("ask_button")->visible());
    // The road block's hide takes the shared button back.
    driver->advance(15);
    roadBlock()->child<hd::Button>("close_button")->click();
    ASSERT_TRUE(runUntil([] { return !hd::RoadBlockDialog::exists(); }, 60));
    // If the button kept its old parent, the next road block would find it still inside a closed
    // dialog.
    EXPECT_EQ(connect->parent(), nullptr);

    // On a network the ask stays in view.
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::OKMOBILE);
    pressShiftQ();
    EXPECT_NE(connect->parent(), roadBlock().get());
    EXPECT_TRUE(roadBlock()->child<hd::Button>("ask_button")->visible());
}

// The player stands one level past the gate, at 46, and the notice picks the unlock recorded for
// level 45. That is Petya's (12), although Masha's record for level 30 comes first.
TEST_F(MailTest, TheFriendWhoOpenedTheRoadIsShownAndTheShareClosesTheNotice)
{
    startMap(GATE_LEVEL + 1);
    hd::LocationList::getInstance().initFriendsUnlock(hd::Json::array(
        {{{"who_unlock_user_id", "11"}, {"level_id", 30}}, {{"who_unlock_user_id", "12"}, {"level_id", GATE_LEVEL}}}));
    auto notice = hd::RoadBlockDialogFriend::getInstance();
    notice->initAndShow();
    ASSERT_TRUE(runUntil([notice] { return notice->onScreen(); }));
    ASSERT_TRUE(notice->friendItem());
    // Both pointers are asserted before the profile is read.
    ASSERT_TRUE(notice->friendItem()->friendProfile());
    EXPECT_EQ(notice->friendItem()->friendProfile()->network_id, "12");
    EXPECT_EQ(textOf(*notice, "title_text"), hd::LangManager::get("open_roadblock_title"));
    notice->getChild<hd::Button>("share_button")->click();
    EXPECT_TRUE(runUntil([] { return !hd::RoadBlockDialogFriend::exists(); }, 60));
}

// Starts a lock of 125 seconds before the road block opens, so that the dialog has a running timer
// to follow, and then lets the lock run out.
TEST_F(MailTest, TheCountdownFollowsTheLockAndItsEndOpensTheLocation)
{
    startMap(GATE_LEVEL);
    hd::Userlevels::saveLevelRecord(GATE_LEVEL, 2000);
    hd::LocationList& locations = hd::LocationList::getInstance();
    locations.setOpenLocationTimer(125);
    locations.checkStartOpenLocationTimer();
    ASSERT_TRUE(locations.openLockTimer());
    pressShiftQ();
    // The text is one second behind the lock: 125 - 1 = 124 seconds, which is 2 minutes and 4
    // seconds.
    EXPECT_EQ(textOf(*roadBlock(), "time_text"), "0:02:04");
    // One frame more than a second, so that exactly one more tick has passed: 124 becomes 123.
    driver->advance(FRAMES_PER_SECOND + 1);
    EXPECT_EQ(textOf(*roadBlock(), "time_text"), "0:02:03");
    // A turn starts the countdown again from the lock.
    driver->resize(1280, 720);
    driver->advance(10);
    ASSERT_TRUE(roadBlockUp());
    // The ticks still to come. The text again shows one less, the same offset as at the start.
    const int lockLeft = locations.openLockTimer()->repeatCount() - locations.openLockTimer()->currentCount();
    EXPECT_EQ(textOf(*roadBlock(), "time_text"), hd::LangManager::getSimpleDateString(lockLeft - 1));

    // The lock's end closes the road block, drops the dialog waiting behind it and asks to open the location.
    auto waiting = pf::make<hd::GiftContentDialog>(hd::GiftContent{});
    waiting->show();
    // The limit is the time left in frames plus 120 to spare: with 120 seconds left, 120 * 30 +
    // 120 = 3720 frames.
    ASSERT_TRUE(runUntil([] { return !hd::RoadBlockDialog::exists(); }, lockLeft * FRAMES_PER_SECOND + 120));
    ASSERT_TRUE(runUntil([this] { return !sent("open_location").empty(); }));
    driver->advance(30);
    EXPECT_FALSE(waiting->onScreen());
    EXPECT_TRUE(hd::Dialog::queue().empty());
}

// Gives every part of the start chain something to show (sale, mail, competition and friend's
// notice) and then checks in which order they were queued.
TEST_F(MailTest, TheStartChainOfAPlayerWhoHasStartedShowsTheMailAndQueuesTheStartWindows)
{
    startMap(GATE_LEVEL + 1);
    hd::User::player().hero = 3;
    // Only Masha's record can be listed, so the mailbox comes up with one row.
    hd::UserMail::setInMail(hd::Json::array({mail("11", 5), mail("99", 6)}));
    hd::Actions::setActions(hd::Json::parse(
        R"([{"end_date": 4000000000, "boosters": [{"id": "3", "type": "booster", "discount_price": "59"}]}])"));
    hd::CompetitionDialog::setParam({.kind = 2, .minLevel = 1, .page = "", .time = 9});
    hd::LocationList::getInstance().initFriendsUnlock(
        hd::Json::array({{{"who_unlock_user_id", "12"}, {"level_id", GATE_LEVEL}}}));
    hd::RoadBlockDialogFriend::delayShow = true;

    hd::Display::afterInit();
    EXPECT_FALSE(hd::RoadBlockDialogFriend::delayShow) << "the notice is taken once";
    ASSERT_TRUE(runUntil(mailboxUp));
    EXPECT_EQ(hd::MailDialog::getInstance()->messageList().size(), 1U);
    // The sale came first, so it heads the start windows and was counted; mail and competition wait behind it.
    hd::StartWindowsManager& windows = hd::StartWindowsManager::instance();
    // These are the names of the start windows, kept apart from the queue of real dialogs checked
    // below. "MailDialog" still waits here although the mailbox is already on screen.
    EXPECT_EQ(windows.queue(), (std::vector<std::string>{"ActionDialog", "MailDialog", "CompetitionDialog"}));
    EXPECT_EQ(windows.already_show, 1);
    const auto& dialogs = hd::Dialog::queue();
    // The first of the three is the mailbox, followed by the sale and the friend's notice.
    ASSERT_EQ(dialogs.size(), 3U);
    EXPECT_TRUE(std::dynamic_pointer_cast<hd::ActionDialog>(dialogs[1]));
    EXPECT_EQ(dialogs[2], hd::RoadBlockDialogFriend::getInstance());

    // Closing the mailbox brings the sale up; the friend's notice still waits for its turn.
    driver->advance(20);
    hd::MailDialog::getInstance()->getChild<hd::Button>("close_button")->click();
    ASSERT_TRUE(runUntil([] { return !hd::MailDialog::exists(); }, 60));
    ASSERT_TRUE(runUntil([] { return !hd::Dialog::queue().empty() && hd::Dialog::queue()[0]->onScreen(); }, 60));
    EXPECT_TRUE(std::dynamic_pointer_cast<hd::ActionDialog>(hd::Dialog::queue()[0]));
    // The sale keeps its place at the head of the start windows while it is on screen.
    EXPECT_EQ(windows.queue().front(), "ActionDialog");
    // The sale and the competition are static as well and are not among the things this class
    // clears in forget(), so the test takes them back itself.
    hd::Actions::setActions(hd::Json::parse("null"));
    hd::CompetitionDialog::resetForTests();
}

// With hero at 0 the chain turns to the first level, whose level_top request is the sign to wait
// for. The friend's mail is stored but must not be shown.
TEST_F(MailTest, TheStartChainOfANewPlayerOpensTheFirstLevelAndNoMail)
{
    startMap(1);
    hd::User::player().hero = 0;
    hd::UserMail::setInMail(hd::Json::array({mail("11", 5)}));
    hd::Display::afterInit();
    ASSERT_TRUE(runUntil([this] { return !sent("level_top").empty(); }));
    EXPECT_EQ(hd::JsonRead::textAt(sent("level_top")[0].request, "level"), "1");
    // Allows 30 more frames in which a mailbox or a start window could still turn up.
    driver->advance(30);
    EXPECT_FALSE(hd::MailDialog::exists());
    EXPECT_TRUE(hd::StartWindowsManager::instance().queue().empty());
}

// Watches show_random, which moves when a turn of the timer picks a window. Dialogs are cleared
// before each start value is read, so that only the turn can change it.
TEST_F(MailTest, TheFiveMinuteTurnAsksForARandomWindowOnlyOnAQuietMap)
{
    startMap(3);
    hd::StartWindowsManager& windows = hd::StartWindowsManager::instance();
    // Windows that show nothing, so that each turn only moves the list on.
    windows.add_to_random("SubscriptionPopUp");
    windows.add_to_random("SubscriptionPopUp");
    hd::Dialog::hideAll();
    driver->advance(20);
    ASSERT_TRUE(hd::Dialog::queue().empty());
    const int first = windows.show_random;
    // Moves the timers by the given time at once and then runs one frame, so five minutes need not
    // be played frame by frame.
    auto turn = [this](double ms) {
        pf::Timer::advanceAll(ms);
        driver->advance();
    };
    hd::Main::instance()->startTimer();
    // Stops one second short of the period. The margin is far wider than the single frame that
    // turn() adds, about 33 ms.
    turn(hd::Main::TIMER_MILISECOND - 1000);
    EXPECT_EQ(windows.show_random, first);
    // The last second completes the period; only now may the position move.
    turn(1000);
    ASSERT_NE(windows.show_random, first);
    hd::Dialog::hideAll();
    driver->advance(20);

    // Under a dialog or the tutorial the turn passes, and the timer goes on.
    const int second = windows.show_random;
    hd::MailDialog::getInstance()->show();
    ASSERT_TRUE(runUntil(mailboxUp));
    turn(hd::Main::TIMER_MILISECOND);
    EXPECT_EQ(windows.show_random, second);
    hd::Dialog::hideAll();
    ASSERT_TRUE(runUntil([] { return hd::Dialog::queue().empty(); }, 60));
    hd::HelperQX::onScreen = true;
    turn(hd::Main::TIMER_MILISECOND);
    EXPECT_EQ(windows.show_random, second);
    // Has to be taken back, or the last turn would be passed over too.
    hd::HelperQX::onScreen = false;
    // startTimer() is not called again, so a change here proves that the two skipped turns did not
    // stop the timer.
    turn(hd::Main::TIMER_MILISECOND);
    EXPECT_NE(windows.show_random, second);
}

} // namespace

TEST_F(MailTest, TheWideRoadBlockHoldsThePlainFriendSlotAndTheServersNoticeWaitsForTheMap)
{
    startMap(3);
    auto wide = pf::make<hd::RoadBlockDialog>();
    // Made directly and not through getInstance(), so the shared road block is left alone.
    wide->init({});
    EXPECT_EQ(wide->config()->cls, hd::UIParser::qualifiedName(hd::RoadBlockDialog::LAYOUT));
    ASSERT_TRUE(wide->roadBlockFriendItem());
    // Compares the exact type, because a class derived from RoadBlockFriendItem would also pass a
    // cast.
    EXPECT_EQ(typeid(*wide->roadBlockFriendItem()), typeid(hd::RoadBlockFriendItem));
    // This dialog is not shown, so no hide will tidy it up: its timer is stopped and it is taken
    // apart by hand.
    wide->stopLockTimer();
    std::static_pointer_cast<hd::Container>(wide)->destruct();

    // The server's word that a friend opened the way marks the friend's notice for the map's next start.
    hd::MailLinks::install();
    hd::RoadBlockDialogFriend::delayShow = false;
    // The hook is filled in by install(), so it is checked before it is called. The flag was set
    // to false first, and the true below can come only from the call.
    ASSERT_TRUE(hd::ConnectionLinks::setRoadBlockDelayShow);
    hd::ConnectionLinks::setRoadBlockDelayShow();
    EXPECT_TRUE(hd::RoadBlockDialogFriend::delayShow);
    // The start chain reads this flag, so a value left at true would bring the notice up in a
    // later test.
    hd::RoadBlockDialogFriend::delayShow = false;
}
