/*
 * Keeps the ticks on the friend tiles, the check-all box and the Send button in step, and sends
 * life requests to the ticked friends. Tile taps and the box both end in recount, which derives
 * the state of the box and of Send from the tiles. Sending goes through a network check first; its
 * callback sends, removes the asked tiles and hides an emptied dialog. One shared instance lives
 * from getInstance until onHideCompleteHandler tears it down.
 */
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"

#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<SendAskLifeRequestDialog> SendAskLifeRequestDialog::getInstance()
{
    if (!_instance) {
        // The mobile subclass is built here, so the virtual calls reach its layout choice and its
        // tile factory.
        _instance = pf::make<SendAskLifeRequestDialogMobile>();
    }
    return _instance;
}

SendAskLifeRequestDialog::SendAskLifeRequestDialog()
{
    setName("SendAskLifeRequestDialog");
    // Used both to fill the list and to send, so the tiles offered and the requests sent are of
    // the same type.
    _requestType = Connection::FRIEND_REQUEST_LIFE;
    _rowsInlist = ROWS;
}

SendAskLifeRequestDialog::TileFactory SendAskLifeRequestDialog::itemClass() const
{
    return [] { return pf::make<RequestDialogFriendItem>(); };
}

void SendAskLifeRequestDialog::initDialog()
{
    _list.restart();
    SendRequestToFriendsDialog::initDialog();
    if (auto head = header()) {
        head->setLabel(LangManager::get("no_lives"));
    }
    if (auto text = title()) {
        text->setText(LangManager::get("ask_friends_to_send_you_life"));
    }
    if (pf::Ref<Button> send = sendButton()) {
        send->setLabel(LangManager::get("button_send_lives"));
    }
    // Overflowing lists open one step in, so that the player sees there is more.
    _list.attach(*this, 1);
    updateTicksSendState();
    // Goes through recount, so the dialog opens with no tile ticked and Send not live.
    deselectAll();
}

void SendAskLifeRequestDialog::makeList()
{
    const std::size_t friends = _list.fill(_requestType, itemClass(), [this](RequestDialogFriendItem& tile) {
        tile.addEventListener(pf::Event::TRIGGERED, this, [](SendAskLifeRequestDialog& dialog, pf::Event& event) {
            dialog.changeItemSelection(&event);
        });
    });
    // Stays empty when there are tiles, which wipes an earlier hint. With 3 friends but no tile
    // the "closed" hint shows; with 0 friends the "no friends" one does.
    std::string hint;
    if (friends == 0) {
        hint = LangManager::get("ask_button_hint_no_friends");
    } else if (_list.empty()) {
        hint = LangManager::get("ask_button_hint_closed");
    }
    if (auto text = noFriends()) {
        text->setText(hint);
    }
}

void SendAskLifeRequestDialog::deselectAll()
{
    _list.selectAll(false);
    recount();
}

void SendAskLifeRequestDialog::recount()
{
    if (pf::Ref<Button> box = checkAll()) {
        box->setSelected(_list.allSelected());
    }
    updateTicksSendState();
}

void SendAskLifeRequestDialog::updateTicksSendState()
{
    if (pf::Ref<Button> send = sendButton()) {
        setLive(*send, _list.countSelected() > 0);
    }
}

void SendAskLifeRequestDialog::changeItemSelection(pf::Event* event)
{
    if (event != nullptr) {
        for (const pf::Ref<RequestDialogFriendItem>& tile : _list.tiles()) {
            // The target is matched by identity, so an event from anything but a tile changes no
            // tick.
            if (tile.get() == event->target()) {
                tile->setSelected(!tile->selected());
                break;
            }
        }
    }
    recount();
}

void SendAskLifeRequestDialog::switchAllSelections(pf::Event* /*event*/)
{
    pf::Ref<Button> box = checkAll();
    if (!box) {
        return;
    }
    // This box does not flip itself.
    const bool ticked = !box->isSelected();
    box->setSelected(ticked);
    _list.selectAll(ticked);
    // Sets the box once more from the tiles, so the tiles have the last word on its state.
    recount();
}

void SendAskLifeRequestDialog::sendToAllSelected(pf::Event* /*event*/)
{
    // The answer may come after the dialog is gone, so the callback holds a weak reference and
    // locks it for as long as it runs. When offline it returns before touching the ticks, and the
    // player can send again.
    pf::WeakRef<SendAskLifeRequestDialog> weak = self<SendAskLifeRequestDialog>();
    NetworkChecker::getInstance().checkNetwork(
        [weak](bool online) {
            pf::Ref<SendAskLifeRequestDialog> dialog = weak.lock();
            if (!online || !dialog) {
                return;
            }
            // A separate list of the ticked tiles, needed after sending to know which ones to
            // remove.
            const FriendTileList::Tiles sent = dialog->_list.selected();
            sendTo(FriendTileList::idsOf(sent), dialog->_requestType, 1);
            dialog->recount();
            dialog->_list.remove(sent, dialog.get());
            dialog->updateTicksSendState();
            if (dialog->_list.empty()) {
                dialog->hide();
            }
        },
        true);
}

void SendAskLifeRequestDialog::destruct()
{
    _list.release(this);
    SendRequestToFriendsDialog::destruct();
}

void SendAskLifeRequestDialog::onHideCompleteHandler()
{
    // Holds the dialog alive through destruct and the clearing of _instance, which could otherwise
    // drop the last reference in mid-call. An _instance that is already another dialog is left
    // alone.
    pf::Ref<SendAskLifeRequestDialog> me = self<SendAskLifeRequestDialog>();
    SendRequestToFriendsDialog::onHideCompleteHandler();
    destruct();
    if (_instance == me) {
        _instance = nullptr;
    }
}

std::string_view SendAskLifeRequestDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

SendAskLifeRequestDialog::TileFactory SendAskLifeRequestDialogMobile::itemClass() const
{
    return [] { return pf::make<RequestDialogFriendItemMobile>(); };
}

} // namespace hd
