/*
 * Dresses one layout in two ways, for a friend's gift or for one from the game, and sends the
 * matching request when the button is tapped. _openArmed follows the button's listener: fill
 * attaches it, onOpen takes it off before the request leaves, and only a failed exchange puts it
 * back. A successful reply hides the dialog, and the hiding releases the pictures, the message and
 * at last the dialog's hold on itself.
 */
#include "ui/gifts/OpenGiftDialog.h"

#include "data/GiftManager.h"
#include "data/UserMail.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

namespace hd {

OpenGiftDialog::OpenGiftDialog(pf::Ref<MailRecord> message) : _message(std::move(message))
{
    setName("OpenGiftDialog");
}

OpenGiftDialog::~OpenGiftDialog() = default;

bool OpenGiftDialog::fromFriend() const
{
    // A missing message counts as a gift from the game, so code that reads the sender's id behind
    // this test never touches a null message.
    return _message && !_message->user_id.empty();
}

void OpenGiftDialog::initDialog()
{
    Dialog::initDialog();
    _self = self<OpenGiftDialog>();
    fill();
}

void OpenGiftDialog::fill()
{
    auto title1 = child<pf::TextField>("title_1");
    auto title2 = child<pf::TextField>("title_2");
    if (fromFriend()) {
        // The sender may not be in the friends list. Then the name is empty, no photo is loaded
        // and the titles take the "woman" texts, because man below needs a known sender.
        pf::Ref<SocApiUser> sender = FriendsAllList::getFriendById(_message->user_id);
        const std::string first = sender ? sender->first_name : std::string();
        if (auto frame = child<Container>("friend_frame")) {
            frame->hint = first;
        }
        if (auto holder = child<pf::DisplayObjectContainer>("friend_holder"); holder && sender) {
            ImageLoaderA::loadAva(sender->photo(), {}, holder);
        }
        const bool man = sender && sender->sex == SocApiUser::MALE;
        if (title1) {
            title1->setText(
                LangManager::getText(man ? "ny_open_gift_title_man_1" : "ny_open_gift_title_woman_1", first));
        }
        if (title2) {
            title2->setText(LangManager::get(man ? "ny_open_gift_title_man_2" : "ny_open_gift_title_woman_2"));
        }
        if (auto cat = child("cat")) {
            cat->setVisible(false);
        }
    } else {
        // A gift from the game hides the close button as well, which leaves the open button as the
        // way on.
        for (std::string_view name : {"close_button", "friend_holder", "friend_frame"}) {
            if (auto part = child(name)) {
                part->setVisible(false);
            }
        }
        if (title1) {
            title1->setText(LangManager::get("ny31_open_gift_title1"));
        }
        if (title2) {
            title2->setText(LangManager::get("ny31_open_gift_title2"));
        }
    }
    // The message's value is the id of the kind of gift, used here to find its picture. An unknown
    // gift, a missing atlas or a missing texture just leaves the picture's place empty.
    const Gift* gift = _message ? GiftManager::instance().getGiftById(_message->value) : nullptr;
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    pf::Ref<pf::Texture> texture = gift && icons ? icons->getTexture(gift->photo) : nullptr;
    auto holder = child<pf::DisplayObjectContainer>("gift_icon_holder");
    if (texture && holder) {
        _giftPicture = pf::make<pf::Image>(texture);
        UIParser::fitIn(_giftPicture, *holder);
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("ny_gift"));
    }
    if (auto ok = child<Button>("okBtn")) {
        ok->setLabel(LangManager::get("open"));
    }
    armOpen();
}

void OpenGiftDialog::armOpen()
{
    // Both fill and onOpenFailed come through here; the flag keeps the listener from being added
    // twice.
    if (auto ok = child<Button>("okBtn"); ok && !_openArmed) {
        ok->addEventListener(pf::Event::TRIGGERED, this, &OpenGiftDialog::onOpen);
        _openArmed = true;
    }
}

void OpenGiftDialog::onOpen()
{
    // The button works once per exchange: a second tap would open the gift twice.
    if (auto ok = child<Button>("okBtn")) {
        ok->removeEventListener(pf::Event::TRIGGERED, this, &OpenGiftDialog::onOpen);
    }
    _openArmed = false;
    if (!_message) {
        return;
    }
    auto done = pf::weak(this, &OpenGiftDialog::onOpened);
    auto failed = pf::weak(this, &OpenGiftDialog::onOpenFailed);
    if (fromFriend()) {
        Gift gift;
        // A friend's gift is named by the id of the message itself, while a gift from the game,
        // below, is named by the message's value. The two must not be swapped. Only the id of this
        // temporary Gift is filled in.
        gift.id = _message->id;
        GiftManager::instance().openGift(gift, done, failed);
    } else {
        Connection::accept_NY_Gift(_message->value, done, failed);
    }
}

void OpenGiftDialog::onOpened()
{
    hide();
}

void OpenGiftDialog::onOpenFailed()
{
    // Without an answer the gift is still wrapped: the player may try again (or close a friend's gift).
    if (onScreen() || showing()) {
        armOpen();
    }
}

void OpenGiftDialog::onHideCompleteHandler()
{
    // Holds the dialog until the method returns, because _self may be the last other reference and
    // is cleared below.
    pf::Ref<OpenGiftDialog> me = self<OpenGiftDialog>();
    if (auto ok = child<Button>("okBtn"); ok && _openArmed) {
        ok->removeEventListener(pf::Event::TRIGGERED, this, &OpenGiftDialog::onOpen);
    }
    _openArmed = false;
    if (_giftPicture) {
        _giftPicture->removeFromParent();
        _giftPicture->dispose();
        _giftPicture = nullptr;
    }
    if (auto holder = child<pf::DisplayObjectContainer>("friend_holder")) {
        // The friend's photo was loaded straight into the holder and the dialog keeps no reference
        // to it, so the holder is emptied as a whole.
        holder->removeChildren();
    }
    Dialog::onHideCompleteHandler();
    // Once the message is gone, fromFriend() answers false; nothing after this point may depend on
    // the sender.
    _message = nullptr;
    destruct();
    _self = nullptr;
}

} // namespace hd
