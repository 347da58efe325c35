/*
 * Offers a random handful of friends who do not play yet and passes a tap on the button to
 * SendInvitesToFriendsDialog. The single instance is created on first use, fills its texts and row
 * in initDialog, and is destroyed once the hide completes, so the next getInstance builds a new
 * one with a new draw. The row sprite and the tile vector are built together and dropped together
 * by releaseRow.
 */
#include "ui/dialogs/requests/InviteFriendsDialog.h"

#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/requests/GameConstants.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "utils/LangManager.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr std::string_view OK_BUTTON = "ok_button";

// A layout without the named field is accepted; the text is then skipped.
void setText(const Container& dialog, std::string_view part, const std::string& text)
{
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

pf::Ref<InviteFriendsDialog> InviteFriendsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<InviteFriendsDialog>();
    }
    return _instance;
}

bool InviteFriendsDialog::canShow()
{
    return !FriendsAllList::getNotAppFriends().empty();
}

InviteFriendsDialog::InviteFriendsDialog()
{
    setName("InviteFriendsDialog");
}

void InviteFriendsDialog::initDialog()
{
    if (auto head = child<DialogHeader>("header")) {
        head->setLabel(LangManager::get("invite_friends"));
    }
    setText(*this, "first_desc_text", LangManager::get("invite_friends_first_desc"));
    setText(*this, "second_desc_text", LangManager::get("invite_friends_second_desc"));
    setText(*this, "second_desc_text_2", LangManager::get("invite_friends_second_desc_2"));
    if (auto text = child("second_desc_text_2")) {
        text->setY(text->y() + SECOND_DESC_DROP);
    }
    setText(*this, "seedsCountText", "x" + std::to_string(GameConstants::COUNT_COINS_FOR_FRIEND));
    pf::Ref<Button> ok = child<Button>(OK_BUTTON);
    if (ok) {
        ok->setLabel(LangManager::get("invite"));
        ok->addEventListener(pf::Event::TRIGGERED, this, &InviteFriendsDialog::onInvite);
    }

    // Drops the row of an earlier initialisation, so a repeated call does not leave old tiles
    // beside the new ones.
    releaseRow();
    // This is a local copy, so the draw can erase from it without changing the friends list.
    std::vector<pf::Ref<SocApiUser>> pool = FriendsAllList::getNotAppFriends();
    const std::size_t shown = std::min<std::size_t>(ROW_FRIENDS, pool.size());
    _row = pf::make<pf::Sprite>();
    for (std::size_t k = 0; k < shown; ++k) {
        const double r = pf::Random::decor().next();
        const int drawn = std::max(0, static_cast<int>(std::floor(r * static_cast<double>(pool.size()) - 1)));
        pf::Ref<SocApiUser> picked = pool[static_cast<std::size_t>(drawn)];
        // A drawn friend leaves the pool, so the same entry cannot fill two places in the row.
        pool.erase(pool.begin() + drawn);
        auto tile = pf::make<RoadBlockFriendItem>();
        tile->setData(this, picked);
        // With tiles 100 wide and a gap of 25, the three places are x 0, 125 and 250.
        tile->setX(static_cast<double>(k) * (tile->width() + TILE_GAP));
        _row->addChild(tile);
        _tiles.push_back(tile);
    }
    if (auto holder = child<pf::DisplayObjectContainer>("friends_holder")) {
        // The holder is measured before the row is added, so the row does not count towards the
        // width it is centred in. A holder 400 wide and a row 350 wide give x 25.
        const double holderWidth = holder->getBounds(holder.get()).width;
        _row->setX(std::floor((holderWidth - _row->width()) / 2));
        holder->addChild(_row);
    }
    // With nobody to invite, the button stays visible but is dimmed and takes no touches.
    if (shown == 0 && ok) {
        ok->setTouchable(false);
        ok->setAlpha(0.5);
    }
    Dialog::initDialog();
    // Done after the base initialisation, so this setting has the last word on the rewards row.
    if (auto row = child("rewards")) {
        row->setVisible(false);
    }
}

// The listener goes first, so a second tap while the dialog is closing cannot send the invites
// again. Two networks send at once, the others continue to the picker, and this dialog hides in
// each case.
void InviteFriendsDialog::onInvite()
{
    if (pf::Ref<Button> ok = child<Button>(OK_BUTTON)) {
        ok->removeEventListener(pf::Event::TRIGGERED, this, &InviteFriendsDialog::onInvite);
    }
    if (ZelSocApi::network == ZelSocApi::OK) {
        SendInvitesToFriendsDialog::sendInviteRequestsOK();
    } else if (ZelSocApi::network == ZelSocApi::MM) {
        SendInvitesToFriendsDialog::sendInviteRequestsMM(true);
    } else {
        SendInvitesToFriendsDialog::getInstance()->showNext();
    }
    hide();
}

void InviteFriendsDialog::releaseRow()
{
    for (const pf::Ref<RoadBlockFriendItem>& tile : _tiles) {
        tile->removeFromParent();
        tile->destruct();
    }
    _tiles.clear();
    if (_row) {
        _row->removeFromParent(true);
        _row.reset();
    }
}

void InviteFriendsDialog::onHideCompleteHandler()
{
    // This reference keeps the dialog alive to the end of the method, since clearing _instance may
    // release the last other one.
    pf::Ref<InviteFriendsDialog> me = self<InviteFriendsDialog>();
    if (pf::Ref<Button> ok = child<Button>(OK_BUTTON)) {
        ok->removeEventListener(pf::Event::TRIGGERED, this, &InviteFriendsDialog::onInvite);
    }
    releaseRow();
    // Cleared only if it still points here, so a newer instance is left alone.
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
