/*
 * Sells the gift held by GiftManager to the friends selected in UserIdSelector, using a paged grid
 * of friend tiles. A tile tap reaches changeItemSelection, which goes straight on to
 * sendToAllSelected; there the total price decides between the purchase and the popup for buying
 * more. The dialog also owns a gold balance view, made in initDialog and released when hiding
 * completes.
 */
#include "ui/dialogs/requests/SendGiftsToFriendsDialog.h"

#include "data/GiftManager.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/dialogs/requests/GoldBalanceView.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/LangManager.h"

#include <any>

namespace hd {

namespace {

// Shows the part and shifts it from where it stands now, so a second call shifts it again. A
// negative dy raises it: y 100 with dy -35 becomes 65. A null part is skipped.
void moveBy(const pf::Ref<pf::DisplayObject>& part, double dx, double dy)
{
    if (part) {
        part->setVisible(true);
        part->setPosition(part->x() + dx, part->y() + dy);
    }
}

} // namespace

pf::Ref<SendGiftsToFriendsDialog> SendGiftsToFriendsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SendGiftsToFriendsDialog>();
    }
    return _instance;
}

SendGiftsToFriendsDialog::SendGiftsToFriendsDialog()
{
    setName("SendGiftsToFriendsDialog");
    _requestType = Connection::FRIEND_REQUEST_SEND_GIFT;
    _rowsInlist = ROWS;
}

void SendGiftsToFriendsDialog::makeList()
{
    ids_list = getFriendsList();
    // Each record wraps a pf::Ref<SocApiUser>, and the any_cast in the tile factory must name
    // exactly that type or it throws std::bad_any_cast.
    std::vector<std::any> records(ids_list.begin(), ids_list.end());
    pager =
        Pager::factory(std::move(records),
                       [](const std::any& record, int index) -> pf::Ref<Container> {
                           return SendGiftsDialogFriendItem::factory(std::any_cast<pf::Ref<SocApiUser>>(record), index);
                       },
                       Pager::PATTER_3X5, {{std::string(pf::Event::TRIGGERED), tileHandler()}});
    SendRequestToFriendsDialog::makeList();
}

void SendGiftsToFriendsDialog::initDialog()
{
    SendRequestToFriendsDialog::initDialog();
    if (auto head = header()) {
        head->setLabel(LangManager::get("gift_friends_header"));
    }
    if (auto text = title()) {
        text->setText(LangManager::get("gift_friends_title"));
    }
    if (auto desc = second_desc_text()) {
        desc->setText(LangManager::get("gift_friends_desc"));
        moveBy(desc, 0, -DESC_RISE);
    }
    const std::optional<Gift>& gift = GiftManager::instance().gift_to_buy;
    if (auto price = seedsCountText()) {
        // With no gift chosen the price reads 0, and sendToAllSelected then buys nothing.
        price->setText(std::to_string(gift ? gift->price : 0));
        moveBy(price, -PRICE_SHIFT_LEFT, -PRICE_RISE);
    }
    moveBy(seed(), -PRICE_SHIFT_LEFT, -PRICE_RISE);
    hideBase();
    if (auto row = rewards()) {
        row->setVisible(false);
    }
    // Drops the view of an earlier initDialog, so that two balances never lie on top of each
    // other.
    releaseBalance();
    _userBalance = pf::make<GoldBalanceView>();
    _userBalance->setParentDialog(self<Dialog>());
    _userBalance->setPosition(BALANCE_X, BALANCE_Y);
    addChild(_userBalance);
}

// The event serves only as a sign that a tap took place; who gets the gift is read from
// UserIdSelector.
void SendGiftsToFriendsDialog::changeItemSelection(pf::Event* event)
{
    if (event != nullptr) {
        sendToAllSelected(event);
    }
}

void SendGiftsToFriendsDialog::sendToAllSelected(pf::Event* /*event*/)
{
    const std::vector<std::string> ids = UserIdSelector::instance().getSelected();
    const std::optional<Gift>& gift = GiftManager::instance().gift_to_buy;
    if (ids.empty() || !gift) {
        return;
    }
    // Every friend still selected gets a gift, so the gold must cover them all.
    if (User::player().canBuy(gift->price * static_cast<int>(ids.size()))) {
        // Cleared before the request goes out, so a further tap does not pick up the same friends
        // again. The callback works on its own copy of the ids.
        UserIdSelector::instance().clear();
        Connection::sendGiftToFriend(gift->id, gift->price, ids, [ids] {
            if (const pf::Ref<SocApiNetwork>& api = ZelSocApi::api()) {
                api->sendRequest(LangManager::get("ny_gift_request"), ids);
            }
        });
        return;
    }
    LevelLoadingPanel::getInstance().hideWithoutCook();
    BuySeedsPopup::instance()->show();
}

void SendGiftsToFriendsDialog::hide()
{
    // Given up as hiding starts, so a getInstance call during the closing builds a fresh dialog.
    // The comparison keeps an older dialog from clearing a newer one.
    if (_instance.get() == this) {
        _instance = nullptr;
    }
    SendRequestToFriendsDialog::hide();
}

// Can be called repeatedly: the reset leaves the reference null, and the next call does nothing.
void SendGiftsToFriendsDialog::releaseBalance()
{
    if (_userBalance) {
        _userBalance->removeFromParent();
        _userBalance->destruct();
        _userBalance.reset();
    }
}

void SendGiftsToFriendsDialog::onHideCompleteHandler()
{
    releaseBalance();
    SendRequestToFriendsDialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
