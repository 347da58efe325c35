/*
 * Fills a mail row with the words for its request type and reports an accept once the network has
 * been confirmed. setData stores the record, fills the row through setTexts and attaches the
 * button. A tap then runs onAccept, the network check and onProbed, which sends TRIGGERED for the
 * owner to act on. Two flags guard that path: _probing while a check is out, _reported once the
 * row has spoken.
 */
#include "ui/dialogs/mail/MailItem.h"

#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserMail.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/core/Bind.h"
#include "platform/display/TextField.h"
#include "ui/ImageLoaderA.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/lists/FriendData.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

namespace hd {

namespace {

constexpr int INVITATION_REWARD = 1002;

// An unknown sender gives a record without name or photo; fill then loads no picture.
FriendData senderRecord(const std::string& senderId)
{
    FriendData record;
    if (pf::Ref<SocApiUser> profile = FriendsAllList::getFriendById(senderId)) {
        record.firstName = profile->first_name;
        record.secondName = profile->last_name;
        record.network_id = profile->network_id;
        record.photoUrl = profile->photo();
    }
    return record;
}

} // namespace

MailItem::~MailItem() = default;

int MailItem::requestType() const
{
    // Zero stands for a row that has no message yet.
    return _message ? _message->request_id : 0;
}

void MailItem::setData(const pf::Ref<MailRecord>& message)
{
    _message = message;
    fill();
    // Further setData calls refill the row without adding a second listener. If the button is not
    // found the flag stays false, and the next call tries again.
    if (auto accept = child<Button>("btn_accept"); accept && !_armed) {
        accept->addEventListener(pf::Event::TRIGGERED, this, &MailItem::onAccept);
        _armed = true;
    }
}

void MailItem::fill()
{
    if (!_message) {
        return;
    }
    const FriendData sender = senderRecord(_message->user_id);
    if (auto holder = child<pf::DisplayObjectContainer>("friend_avatar_holder"); holder && !sender.photoUrl.empty()) {
        ImageLoaderA::loadAva(sender.photoUrl, {}, holder);
    }
    const std::string& first = sender.firstName;
    switch (_message->request_id) {
    case Connection::FRIEND_REQUEST_UNLOCK:
        setTexts("button_send_lives", "location_locked", first + " " + LangManager::get("location_locked_desc"));
        break;
    case Connection::FRIEND_REQUEST_SEND:
        // The record carries its value as text, so the item number is turned into text to compare.
        // For another value just the button label changes, as the empty title makes setTexts stop
        // there.
        if (_message->value == std::to_string(ShopListItems::SEEDS)) {
            setTexts("button_accept", "life_recieved_bonus",
                     first + " " + LangManager::get("life_recieved_bonus_desc"));
        } else {
            setTexts("button_accept", {}, {});
        }
        break;
    case Connection::FRIEND_REQUEST_SEND_LIFE:
        setTexts("button_accept", "life_recieved", first + " " + LangManager::get("life_recieved_desc"));
        break;
    case Connection::FRIEND_SEND_LIFE_THANKS:
        setTexts("button_accept", "mail_title_thx", LangManager::get("invite_request"));
        break;
    case Connection::FRIEND_REQUEST_LIFE:
        setTexts("button_send_lives", "life_asked", first + " " + LangManager::get("life_asked_desc"));
        break;
    case INVITATION_REWARD:
    case Connection::FRIEND_REQUEST_INVITE: {
        // Both types greet the player by the player's own first name, where the other texts use
        // the sender's.
        const pf::Ref<SocApiUser>& me = User::player().socData;
        setTexts("button_accept", "seeds_received",
                 (me ? me->first_name : std::string()) + LangManager::get("invite_response_gift"));
        break;
    }
    default:
        // Gifts and the requests without a text of their own keep the layout's words.
        break;
    }
}

void MailItem::setTexts(std::string_view button, std::string_view title, const std::string& description)
{
    if (auto accept = child<Button>("btn_accept"); accept && !button.empty()) {
        accept->setLabel(LangManager::get(button));
    }
    // An empty title leaves title and description as the layout has them; a description passed
    // with it is ignored.
    if (title.empty()) {
        return;
    }
    if (auto text = child<pf::TextField>("title_txt")) {
        text->setText(LangManager::get(title));
    }
    if (auto text = child<pf::TextField>("desc_txt")) {
        text->setText(description);
    }
}

void MailItem::onAccept()
{
    // A second tap while the probe is out, or after the row has reported, would answer the request twice.
    if (_probing || _reported) {
        return;
    }
    // Set before the call: if the answer came within it, setting the flag afterwards would leave
    // the row refusing taps.
    _probing = true;
    NetworkChecker::getInstance().checkNetwork(pf::weak(this, &MailItem::onProbed), true);
}

void MailItem::onProbed(bool online)
{
    // Cleared whatever the answer, so after an offline result the player can tap again.
    _probing = false;
    if (!online || _reported || !_message) {
        return;
    }
    // Set before the event, because its listener may take the row down. setData does not reset it,
    // so a row reports once in its life.
    _reported = true;
    dispatchEventWith(std::string(pf::Event::TRIGGERED));
}

void MailItem::destruct()
{
    if (auto accept = child<Button>("btn_accept"); accept && _armed) {
        accept->removeEventListener(pf::Event::TRIGGERED, this, &MailItem::onAccept);
    }
    // Matches the removed listener, so destruct does not remove it twice and a later setData could
    // attach it again.
    _armed = false;
    if (auto holder = child<pf::DisplayObjectContainer>("friend_avatar_holder")) {
        holder->removeChildren();
    }
    Container::destruct();
}

// The orientation is read once, when the row is made; after a turn new rows are needed to pick up
// the other one.
MailItemMobile::MailItemMobile() : _portrait(Dim::isPortrait()) {}

} // namespace hd
