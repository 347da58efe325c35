/*
 * Fills the callback slots through which other screens open the friend pickers. Each lambda looks
 * its dialog up when it runs, so install itself creates no picker, and the hooks keep working
 * after resetForTests has dropped the instances. Install has to run before those screens can reach
 * a picker through these slots.
 */
#include "ui/dialogs/requests/FriendPickers.h"

#include "managers/StartWindowsManager.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/requests/InviteFriendsDialog.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendGiftsToFriendsDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/panels/MapPanelLinks.h"

namespace hd {

void FriendPickers::install()
{
    RoadBlockFriendItem::showOpenLocationRequest = [] { SendOpenLocationRequestDialog::showRequest(); };
    ShopItemGift::showGiftPicker = [] { SendGiftsToFriendsDialog::getInstance()->showShifted(); };
    MapPanelLinks::showInviteFriends = [] { InviteFriendsDialog::getInstance()->show(); };
    MapPanelLinks::showSendInvites = [] { SendInvitesToFriendsDialog::getInstance()->show(); };
    StartWindowsManager::Links::canInviteFriends = [] { return InviteFriendsDialog::canShow(); };
    StartWindowsManager::Links::showers["InviteFriendsDialog"] = [] { InviteFriendsDialog::getInstance()->show(); };
    StartWindowsManager::Links::showers["SendInvitesToFriendsDialog"] = [] {
        SendInvitesToFriendsDialog::getInstance()->show();
    };
}

// Only the dialogs are reset. The hooks set by install stay in place, and calling install again
// just assigns them anew.
void FriendPickers::resetForTests()
{
    SendAskLifeRequestDialog::resetForTests();
    SendOpenLocationRequestDialog::resetForTests();
    SendInvitesToFriendsDialog::resetForTests();
    SendGiftsToFriendsDialog::resetForTests();
    InviteFriendsDialog::resetForTests();
}

} // namespace hd
