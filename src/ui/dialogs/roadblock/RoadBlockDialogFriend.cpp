/*
 * Tells the player that a friend has opened the way and offers to post about it on the wall.
 * initAndShow takes the unlock records from LocationList, shows the dialog, fills its texts and
 * puts in a slot for the first friend whose record matches the level before the player's. onShare
 * closes the notice and posts with a picture chosen by location. When the hide completes, the slot
 * and listener are removed and the shared instance is released.
 */
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"

#include "data/LocationList.h"
#include "data/User.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "utils/LangManager.h"

namespace hd {

const pf::Ref<RoadBlockDialogFriend>& RoadBlockDialogFriend::getInstance()
{
    if (!_instance) {
        _instance = pf::make<RoadBlockDialogFriend>();
    }
    return _instance;
}

void RoadBlockDialogFriend::resetForTests()
{
    _instance = nullptr;
    // The flag is static and would otherwise carry over from one test to the next.
    delayShow = false;
}

void RoadBlockDialogFriend::initAndShow()
{
    const std::vector<FriendUnlock> records = LocationList::getInstance().getUnlockersFriend();
    show();
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("obstacle_open"));
    }
    if (auto title = child<pf::TextField>("title_text")) {
        title->setText(LangManager::get("open_roadblock_title"));
    }
    if (auto description = child<pf::TextField>("description_text")) {
        description->setText(LangManager::get("open_roadblock_description"));
    }
    if (auto share = child<Button>("share_button")) {
        share->setLabel(LangManager::get("button_continue_2"));
        // A second initAndShow on the same instance must not add the listener again, or one tap
        // would post twice.
        if (!_shareArmed) {
            share->addEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialogFriend::onShare);
            _shareArmed = true;
        }
    }
    // The records belong to the level the player has just left: at level 21, those with level_id
    // 20 count and the others are passed over.
    const int previous = User::player().level() - 1;
    for (const FriendUnlock& record : records) {
        if (record.level_id != previous) {
            continue;
        }
        auto holder = child<pf::DisplayObjectContainer>("friends_holder");
        // One slot at most: the search ends at the first matching record, and a slot from an
        // earlier call is kept.
        if (!holder || _friendItem) {
            break;
        }
        _friendItem = pf::make<RoadBlockFriendItem>();
        _friendItem->setData(this, FriendsAllList::getFriendById(record.who_unlock_user_id));
        // Measured before the slot is added, because the holder's size would then include it. A
        // holder without a size leaves the slot unscaled.
        const double width = holder->width();
        const double height = holder->height();
        holder->addChild(_friendItem);
        if (width > 0 && height > 0) {
            _friendItem->setWidth(width);
            _friendItem->setHeight(height);
        }
        break;
    }
}

void RoadBlockDialogFriend::onShare()
{
    hide();
    const int location = LocationList::getInstance().levelOfLocation(User::player().level());
    // Location 3 looks for "OPEN_LOCATION_3". If there is no picture of that name, the one for
    // location 2 is posted.
    const WallPostImageType* picture = WallPostImageType::byName("OPEN_LOCATION_" + std::to_string(location));
    if (picture == nullptr) {
        picture = &WallPostImageType::OPEN_LOCATION_2;
    }
    // Without a network there is no wall to post to; the notice has been closed all the same.
    if (const pf::Ref<SocApiNetwork>& api = ZelSocApi::api()) {
        api->sendNoticeOnWall(ZelSocApi::network_user_id(), LangManager::get("posting_i_begin_explore"), picture->id, 0,
                              {});
    }
}

void RoadBlockDialogFriend::onHideCompleteHandler()
{
    // Holds the dialog through destruct and the reset of _instance, which may be its last other
    // owner.
    pf::Ref<RoadBlockDialogFriend> me = self<RoadBlockDialogFriend>();
    if (_friendItem) {
        _friendItem->removeFromParent();
        _friendItem->destruct();
        _friendItem = nullptr;
    }
    // The button is looked up before destruct, while the layout still has it.
    if (auto share = child<Button>("share_button"); share && _shareArmed) {
        share->removeEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialogFriend::onShare);
    }
    _shareArmed = false;
    Dialog::onHideCompleteHandler();
    destruct();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
