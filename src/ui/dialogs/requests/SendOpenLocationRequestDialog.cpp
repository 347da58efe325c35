/*
 * Lets the player pick a single friend from a tile list and sends that friend an unlock request.
 * Every change of selection passes through changeItemSelection, which ends in the virtual
 * updateButtons, so the base and the mobile form can each show Send in their own way. After
 * sending, the asked tile is removed, and an emptied list hides the dialog. The base form swaps
 * Send with a separate disabled part, whereas the mobile form has one button and switches it on
 * and off.
 */
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"

#include "data/User.h"
#include "net/Connection.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

namespace hd {

namespace {

constexpr std::string_view SEND_DISABLED = "accept_all_button_disabled";
constexpr std::string_view INVITE = "invite_button";

} // namespace

pf::Ref<SendOpenLocationRequestDialog> SendOpenLocationRequestDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SendOpenLocationRequestDialogMobile>();
    }
    return _instance;
}

SendOpenLocationRequestDialog::SendOpenLocationRequestDialog()
{
    setName("SendOpenLocationRequestDialog");
    // The list is filled for this type and requests go out with it, so the two stay matched.
    _requestType = Connection::FRIEND_REQUEST_UNLOCK;
    _rowsInlist = ROWS;
    Log::add("Rows in list :", _rowsInlist);
}

SendOpenLocationRequestDialog::TileFactory SendOpenLocationRequestDialog::itemClass() const
{
    return [] { return pf::make<RequestDialogFriendItem>(); };
}

pf::Ref<pf::DisplayObject> SendOpenLocationRequestDialog::txt_check() const
{
    return child("txt_check");
}

// The mobile form returns the Send button here, so callers must allow for both being the same
// object.
pf::Ref<pf::DisplayObject> SendOpenLocationRequestDialog::accept_all_button_disabled() const
{
    return child(SEND_DISABLED);
}

void SendOpenLocationRequestDialog::initDialog()
{
    itemsList.restart();
    SendRequestToFriendsDialog::initDialog();
    if (auto head = header()) {
        head->setLabel(LangManager::get("open_location"));
    }
    if (auto label = std::dynamic_pointer_cast<pf::TextField>(txt_check())) {
        label->setText(LangManager::get("send_to_all"));
    }
    if (auto text = title()) {
        text->setText(LangManager::get("ask_friends_to_open_location"));
    }
    if (auto desc = child<pf::TextField>("desc")) {
        desc->setText(LangManager::get("ask_friends_to_open_location_desc"));
    }
    if (pf::Ref<pf::DisplayObject> disabled = accept_all_button_disabled()) {
        // The disabled part may be a real Button or a plain container with a "txt" field, and each
        // takes its label differently.
        if (auto button = std::dynamic_pointer_cast<Button>(disabled)) {
            button->setLabel(LangManager::get("button_send_lives"));
        } else if (auto frame = std::dynamic_pointer_cast<Container>(disabled)) {
            if (auto txt = frame->child<pf::TextField>("txt")) {
                txt->setText(LangManager::get("button_send_lives"));
            }
        }
        // Tested apart from the label branches, so that the hint is also set on a Button that is a
        // Container.
        if (auto frame = std::dynamic_pointer_cast<Container>(disabled)) {
            frame->hint = "invite_first";
        }
    }
    if (pf::Ref<Button> send = sendButton()) {
        send->setLabel(LangManager::get("button_send_lives"));
    }
    if (auto invite = child<Button>(INVITE)) {
        invite->setLabel(LangManager::get("invite"));
        invite->addEventListener(pf::Event::TRIGGERED, this, &SendOpenLocationRequestDialog::onInvite);
    }
    itemsList.attach(*this, 0);
    // Virtual: in the mobile dialog this runs the override, and Send starts out disabled there
    // because nothing is selected yet.
    updateButtons();
}

void SendOpenLocationRequestDialog::makeList()
{
    itemsList.fill(_requestType, itemClass(), [this](RequestDialogFriendItem& tile) {
        tile.addEventListener(pf::Event::TRIGGERED, this, [](SendOpenLocationRequestDialog& dialog, pf::Event& event) {
            dialog.changeItemSelection(&event);
        });
    });
}

int SendOpenLocationRequestDialog::countSelected() const
{
    return static_cast<int>(itemsList.countSelected());
}

void SendOpenLocationRequestDialog::updateButtons()
{
    // The box and its caption are hidden at every update, as this dialog works with one friend at
    // a time.
    for (pf::Ref<pf::DisplayObject> part : {pf::Ref<pf::DisplayObject>(check_all()), txt_check()}) {
        if (part) {
            part->setVisible(false);
        }
    }
    pf::Ref<pf::DisplayObject> disabled = accept_all_button_disabled();
    pf::Ref<Button> send = accept_all_button();
    if (disabled) {
        // The disabled part and Send take turns: an empty list shows the first, a list with tiles
        // the second, which is live once a tile is selected.
        disabled->setVisible(itemsList.empty());
    }
    if (send) {
        send->setVisible(!itemsList.empty());
        setLive(*send, countSelected() > 0);
    }
}

// Flips the tapped tile and clears all others, which keeps the selection at one or none. With A
// selected, a tap on B leaves B alone selected, and a second tap on B leaves none. A null event
// clears every tile.
void SendOpenLocationRequestDialog::changeItemSelection(pf::Event* event)
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : itemsList.tiles()) {
        const bool tapped = event != nullptr && tile.get() == event->target();
        tile->setSelected(tapped ? !tile->selected() : false);
    }
    if (pf::Ref<Button> box = check_all()) {
        box->setSelected(itemsList.allSelected());
    }
    updateButtons();
}

void SendOpenLocationRequestDialog::switchAllSelections(pf::Event* /*event*/)
{
    pf::Ref<Button> box = check_all();
    const bool ticked = box && box->isSelected();
    itemsList.selectAll(ticked);
    changeItemSelection(nullptr);
}

void SendOpenLocationRequestDialog::sendToAllSelected(pf::Event* /*event*/)
{
    // Taken before changeItemSelection(nullptr) clears the ticks, since the ids and the removal
    // below both depend on it.
    const FriendTileList::Tiles sent = itemsList.selected();
    // The request carries the player's current level as its last argument.
    sendTo(FriendTileList::idsOf(sent), _requestType, User::player().level());
    changeItemSelection(nullptr);
    itemsList.remove(sent, this);
    // Needed again after the removal, because the list may have become empty since
    // changeItemSelection updated the buttons.
    updateButtons();
    if (itemsList.empty()) {
        hide();
    }
}

void SendOpenLocationRequestDialog::onInvite()
{
    // Without a network api the tap does nothing.
    if (const pf::Ref<SocApiNetwork>& api = ZelSocApi::api()) {
        api->showInviteWindow();
    }
}

void SendOpenLocationRequestDialog::destruct()
{
    if (pf::Ref<Button> send = sendButton()) {
        // Takes off every TRIGGERED listener of Send, whereas the invite button below loses just
        // this dialog's own handler.
        send->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (auto invite = child<Button>(INVITE)) {
        invite->removeEventListener(pf::Event::TRIGGERED, this, &SendOpenLocationRequestDialog::onInvite);
    }
    if (pf::Ref<Button> box = check_all()) {
        box->removeEventListeners(pf::Event::TRIGGERED);
    }
    // The list lets go of the dialog before the base class takes its own part down.
    itemsList.release(this);
    SendRequestToFriendsDialog::destruct();
}

void SendOpenLocationRequestDialog::onHideCompleteHandler()
{
    // Clearing _instance may drop the last shared reference; this one keeps the dialog valid for
    // the base handler and destruct. An _instance that points to another dialog is kept.
    pf::Ref<SendOpenLocationRequestDialog> me = self<SendOpenLocationRequestDialog>();
    if (_instance == me) {
        _instance = nullptr;
    }
    SendRequestToFriendsDialog::onHideCompleteHandler();
    destruct();
}

std::string_view SendOpenLocationRequestDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

SendOpenLocationRequestDialog::TileFactory SendOpenLocationRequestDialogMobile::itemClass() const
{
    return [] { return pf::make<RequestDialogFriendItemMobile>(); };
}

pf::Ref<pf::DisplayObject> SendOpenLocationRequestDialogMobile::accept_all_button_disabled() const
{
    return sendButton();
}

void SendOpenLocationRequestDialogMobile::sendToAllSelected(pf::Event* event)
{
    // Relies on the enabled flag that updateButtons sets, so a call with no friend selected ends
    // here and sends nothing.
    pf::Ref<Button> send = sendButton();
    if (!send || !send->enabled()) {
        return;
    }
    SendOpenLocationRequestDialog::sendToAllSelected(event);
}

// Does not call the base version, which hides or shows Send by whether the list is empty. Here the
// button keeps its place and is only enabled or disabled.
void SendOpenLocationRequestDialogMobile::updateButtons()
{
    for (pf::Ref<pf::DisplayObject> part : {pf::Ref<pf::DisplayObject>(check_all()), txt_check()}) {
        if (part) {
            part->setVisible(false);
        }
    }
    if (pf::Ref<Button> send = sendButton()) {
        // Exactly one selected tile makes Send live; 0 disables it, and so would 2.
        const bool live = !itemsList.empty() && countSelected() == 1;
        send->setEnabled(live);
        // Set along with the enabled flag, so a disabled button takes no touches either.
        send->setTouchable(live);
    }
}

} // namespace hd
