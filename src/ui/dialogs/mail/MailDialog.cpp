/*
 * Turns the incoming mail into rows and each accepted row into server calls. initDialog builds the
 * list; a row's TRIGGERED reaches onAccept, which accepts the request, answers the sender and
 * hands the row to removeItem. acceptAll and removeMailsByRequestId end in removeItem too, the one
 * place here that deletes mail and closes an emptied mailbox. destroyRows, by contrast, drops the
 * rows and leaves the mail alone, so the list can be rebuilt. The shared instance lasts until the
 * hide has completed.
 */
#include "ui/dialogs/mail/MailDialog.h"

#include "data/UserMail.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/mail/MailItem.h"
#include "ui/gifts/OpenGiftDialog.h"
#include "ui/panels/MainPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <algorithm>

namespace hd {

namespace {

constexpr double ITEM_WIDTH_PORT = 925;
constexpr double ITEM_HEIGHT_PORT = 290;
constexpr double ITEM_WIDTH_LAND = 1420;
constexpr double ITEM_HEIGHT_LAND = 215;

/// The player's name as the answers to friends carry it.
std::string fullName()
{
    // Without a logged user the name is a single space, so the texts that carry it can still be
    // built.
    const pf::Ref<SocApiUser>& me = ZelSocApi::socApiUser();
    return me ? me->first_name + " " + me->last_name : std::string(" ");
}

void messageTo(const std::string& friendId, const std::string& text)
{
    // Without a social network the message is silently dropped; the server calls in answer() do
    // not depend on it.
    if (const pf::Ref<SocApiNetwork>& api = ZelSocApi::api()) {
        api->sendRequest(text, {friendId});
    }
}

} // namespace

const pf::Ref<MailDialog>& MailDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<MailDialogMobile>();
    }
    return _instance;
}

void MailDialog::resetForTests()
{
    _instance = nullptr;
}

pf::Ref<MailItem> MailDialog::itemClass() const
{
    return pf::make<MailItem>();
}

void MailDialog::initDialog()
{
    Dialog::initDialog();
    _leaving = false;
    buildList();
}

void MailDialog::buildList()
{
    // A rebuild starts by releasing the old rows, so none stays listed or keeps its listener on
    // the dialog.
    destroyRows();
    _content = pf::make<pf::Sprite>();
    // A copy: the server's next "mail_in" may replace the list while the rows are made.
    const std::vector<pf::Ref<MailRecord>> mail = UserMail::getInMail();
    for (const pf::Ref<MailRecord>& message : mail) {
        // Mail from someone who is not in the friends list gets no row but stays in UserMail, so
        // the mailbox can say it is empty while mail remains.
        if (!message || !FriendsAllList::getFriendById(message->user_id)) {
            continue;
        }
        pf::Ref<MailItem> row = itemClass();
        Log::i(message->source);
        row->setData(message);
        _messageList.push_back(row);
        _content->addChild(row);
        row->addEventListener(pf::Event::TRIGGERED, this, &MailDialog::onAccept);
    }
    _itemWidth = portrait() ? ITEM_WIDTH_PORT : ITEM_WIDTH_LAND;
    _itemHeight = portrait() ? ITEM_HEIGHT_PORT : ITEM_HEIGHT_LAND;
    _scroll = child<HScroll>("v_scroll");
    auto holder = child<pf::Sprite>("message_holder");
    if (_scroll && holder) {
        _scroll->setContent(holder, _content, 0.0, static_cast<int>(_itemWidth), static_cast<int>(_itemHeight), false);
        _scroll->scrollTo(0);
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("mail"));
    }
    if (auto all = child<Button>("accept_all_button")) {
        all->setLabel(LangManager::get("button_accept_all"));
        all->setVisible(false);
        // Removed before it is added, so a rebuild on the same button leaves one registration and
        // a tap does not run acceptAll twice.
        all->removeEventListener(pf::Event::TRIGGERED, this, &MailDialog::acceptAll);
        all->addEventListener(pf::Event::TRIGGERED, this, &MailDialog::acceptAll);
    }
    if (auto none = child<pf::TextField>("nomail_txt")) {
        none->setText(_messageList.empty() ? LangManager::get("mailno") : std::string());
    }
}

void MailDialog::onAccept(pf::Event& event)
{
    if (_leaving) {
        return;
    }
    // The sender of the event is matched by identity against the listed rows; a row already taken
    // out is not found and its event is ignored.
    auto found = std::find_if(_messageList.begin(), _messageList.end(),
                              [&event](const pf::Ref<MailItem>& row) { return row.get() == event.target(); });
    if (found == _messageList.end()) {
        return;
    }
    // A reference of its own, because removeItem erases the vector element that found points to.
    pf::Ref<MailItem> row = *found;
    const pf::Ref<MailRecord> message = row->message();
    if (!message) {
        return;
    }
    if (message->request_id == Connection::FRIEND_REQUEST_SEND_GIFT) {
        // The gift stays in the mail until the server sends the mail anew; the gift dialog opens it.
        Log::i("Start to accept gift");
        // Set before the dialogs change over, so another row tapped while the mailbox is hiding is
        // not accepted.
        _leaving = true;
        pf::make<OpenGiftDialog>(message)->showShifted();
        hide();
        return;
    }
    // The server is told with the record's source, while the answer goes to its user_id.
    Connection::acceptRequest(message->source);
    answer(*row);
    removeItem(row);
}

void MailDialog::answer(const MailItem& row)
{
    const std::string& sender = row.message()->user_id;
    // A friend asking for a life gets one life and a message; a life received is answered with
    // thanks. Thanks themselves fall to the default, so two players do not go on thanking each
    // other.
    switch (row.requestType()) {
    case Connection::FRIEND_REQUEST_UNLOCK:
        messageTo(sender, LangManager::getText("post_accept", fullName()));
        break;
    case Connection::FRIEND_REQUEST_SEND_LIFE:
        Connection::friendRequest(sender, Connection::FRIEND_SEND_LIFE_THANKS, 1);
        messageTo(sender, LangManager::get("post_send_life_thanks"));
        break;
    case Connection::FRIEND_REQUEST_LIFE:
        Connection::friendRequest(sender, Connection::FRIEND_REQUEST_SEND_LIFE, 1);
        messageTo(sender, LangManager::getText("post_send_life", fullName()));
        break;
    default:
        break;
    }
}

void MailDialog::removeItem(const pf::Ref<MailItem>& row)
{
    // The mail goes first: a later buildList reads UserMail and would otherwise bring the row
    // back.
    UserMail::delMail(row->message());
    auto found = std::find(_messageList.begin(), _messageList.end(), row);
    if (found != _messageList.end()) {
        _messageList.erase(found);
    }
    row->removeEventListener(pf::Event::TRIGGERED, this, &MailDialog::onAccept);
    row->removeFromParent();
    row->destruct();
    for (std::size_t i = 0; i < _messageList.size(); ++i) {
        const pf::Ref<MailItem>& left = _messageList[i];
        // Closes the gap by placing the rows anew from the top: rows 290 high land at 0, 295 and
        // 590. This relies on rows of equal height, as each uses its own height for its place.
        left->setY((left->height() + ROW_GAP) * static_cast<double>(i));
    }
    // The list is shorter now: it must not scroll on into the space the row left.
    if (_scroll) {
        _scroll->updateCount();
    }
    if (pf::Ref<MainPanel> panel = MainPanel::instance()) {
        panel->updateButtons();
    }
    if (_messageList.empty()) {
        hide();
    }
}

void MailDialog::removeMailsByRequestId(int requestId)
{
    // Lets a caller clear mail of one type before the list has been made. If there is still no
    // row, the loop does nothing and the dialog is not hidden here.
    if (_messageList.empty()) {
        buildList();
    }
    // A copy, because removeItem erases from _messageList during the loop.
    const std::vector<pf::Ref<MailItem>> rows = _messageList;
    for (const pf::Ref<MailItem>& row : rows) {
        if (row->requestType() == requestId) {
            removeItem(row);
        }
    }
}

void MailDialog::acceptAll()
{
    // Takes the front row until none is left; removeItem erases it each time, which ends the loop,
    // and hides the mailbox after the last one. The message is present because buildList skips
    // null records.
    while (!_messageList.empty()) {
        pf::Ref<MailItem> first = _messageList.front();
        Connection::acceptRequest(first->message()->source);
        removeItem(first);
    }
}

void MailDialog::destroyRows()
{
    for (const pf::Ref<MailItem>& row : _messageList) {
        row->removeEventListener(pf::Event::TRIGGERED, this, &MailDialog::onAccept);
        row->removeFromParent();
        row->destruct();
    }
    _messageList.clear();
    if (_content) {
        _content->removeFromParent();
        _content->dispose();
    }
    _content = nullptr;
    _scroll = nullptr;
}

void MailDialog::destruct()
{
    // Done before Dialog::destruct, while the button can still be looked up in the layout.
    if (auto all = child<Button>("accept_all_button")) {
        all->removeEventListener(pf::Event::TRIGGERED, this, &MailDialog::acceptAll);
    }
    destroyRows();
    Dialog::destruct();
}

void MailDialog::onHideCompleteHandler()
{
    // Holds the dialog until the end of this method, since clearing _instance may release the last
    // other reference.
    pf::Ref<MailDialog> me = self<MailDialog>();
    Dialog::onHideCompleteHandler();
    destruct();
    // A new mailbox may have taken the place by now; it must not be cleared by the old one.
    if (_instance == me) {
        _instance = nullptr;
    }
}

std::string_view MailDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT_LAND;
}

bool MailDialogMobile::portrait() const
{
    return Dim::isPortrait();
}

pf::Ref<MailItem> MailDialogMobile::itemClass() const
{
    return pf::make<MailItemMobile>();
}

} // namespace hd
