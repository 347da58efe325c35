/*
 * Puts a friend slot into one of three states, dimmed, "+" or friend's picture, and handles the
 * tap on the "+". setData picks the state and sets the hint for the dimmed and the friend slot;
 * _plusArmed remembers whether the touch listener is on, for later setData calls and for
 * destruct().
 */
#include "ui/dialogs/RoadBlockFriendItem.h"

#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/TouchEvent.h"
#include "ui/ImageLoaderA.h"
#include "ui/dialogs/Dialog.h"

namespace hd {

RoadBlockFriendItem::~RoadBlockFriendItem() = default;

void RoadBlockFriendItem::setData(Dialog* parentDialog, const pf::Ref<SocApiUser>& friendProfile)
{
    _parentDialog = parentDialog;
    _friend = friendProfile;
    auto plus = getChild("plus_btn");
    // This test comes first, so with nobody left to invite the slot is dimmed even when a friend
    // was passed in.
    if (FriendsAllList::getNotAppFriends().empty()) {
        getChild("vip_sticker")->setVisible(false);
        plus->setVisible(false);
        hint = "desc_text_invite_no_friend_hint";
        setAlpha(DIMMED_ALPHA);
        return;
    }
    if (!_friend) {
        plus->setVisible(true);
        // setData may run again on the same slot; the flag keeps a second listener from being
        // added.
        if (!_plusArmed) {
            plus->addEventListener(pf::TouchEvent::TOUCH, this, &RoadBlockFriendItem::onPlus);
            _plusArmed = true;
        }
        return;
    }
    plus->setVisible(false);
    hint = _friend->first_name;
    ImageLoaderA::loadAva(_friend->photo(), {}, getChild<pf::DisplayObjectContainer>("avatar_holder"));
}

void RoadBlockFriendItem::onPlus(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    auto plus = child("plus_btn");
    // Touch events arrive for other phases too; only a touch that ended on the "+" counts as a
    // tap.
    if (touches == nullptr || !plus || touches->getTouch(plus.get(), pf::TouchPhase::Ended) == nullptr) {
        return;
    }
    // The request dialog waits in the queue until the slot's dialog has gone.
    if (showOpenLocationRequest) {
        showOpenLocationRequest();
    }
    if (_parentDialog != nullptr) {
        _parentDialog->hide();
    }
}

void RoadBlockFriendItem::destruct()
{
    if (auto holder = child<pf::DisplayObjectContainer>("avatar_holder")) {
        holder->removeChildren();
    }
    if (auto plus = child("plus_btn"); plus && _plusArmed) {
        plus->removeEventListener(pf::TouchEvent::TOUCH, this, &RoadBlockFriendItem::onPlus);
        _plusArmed = false;
    }
    Container::destruct();
}

} // namespace hd
