#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"

#include "data/FriendsLock.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/containers/HScroll.h"
#include "ui/containers/MobileScroll.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include <algorithm>

namespace hd {

pf::Ref<SendAskLifeRequestDialog> SendAskLifeRequestDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SendAskLifeRequestDialogMobile>();
    }
    return _instance;
}

SendAskLifeRequestDialog::SendAskLifeRequestDialog()
{
    setName("SendAskLifeRequestDialog");
    _requestType = Connection::FRIEND_REQUEST_LIFE;
    _rowsInlist = ROWS;
}

SendAskLifeRequestDialog::TileFactory SendAskLifeRequestDialog::itemClass() const
{
    return [] { return pf::make<RequestDialogFriendItem>(); };
}

void SendAskLifeRequestDialog::initDialog()
{
    _tileSprite = pf::make<pf::Sprite>();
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
    _scroll = child<HScroll>("h_scroll");
    if (!_scroll) {
        _scroll = child<HScroll>("v_scroll");
        if (auto dotted = std::dynamic_pointer_cast<MobileScroll>(_scroll)) {
            dotted->setOrientation(MobileScroll::VERTICAL);
        }
    }
    if (auto viewport = child<pf::Sprite>("items_holder"); viewport && _scroll) {
        _scroll->setContent(viewport, _tileSprite);
        // Overflowing lists open one step in, so that the player sees there is more.
        _scroll->scrollTo(1);
    }
    updateTicksSendState();
    deselectAll();
}

void SendAskLifeRequestDialog::makeList()
{
    _tiles.clear();
    const std::vector<pf::Ref<SocApiUser>> friends = FriendsAppList::getFullFriendsInfo();
    std::string hint;
    if (friends.empty()) {
        hint = LangManager::get("ask_button_hint_no_friends");
    }
    const TileFactory make = itemClass();
    for (const pf::Ref<SocApiUser>& user : friends) {
        if (FriendsLock::instance().isLocked(user->network_id, _requestType)) {
            continue;
        }
        pf::Ref<RequestDialogFriendItem> tile = make();
        tile->setData(user);
        tile->addEventListener(pf::Event::TRIGGERED, this, [](SendAskLifeRequestDialog& dialog, pf::Event& event) {
            dialog.changeItemSelection(&event);
        });
        _tiles.push_back(tile);
        _tileSprite->addChild(tile);
    }
    if (!friends.empty() && _tiles.empty()) {
        hint = LangManager::get("ask_button_hint_closed");
    }
    if (auto text = noFriends()) {
        text->setText(hint);
    }
}

void SendAskLifeRequestDialog::deselectAll()
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        tile->setSelected(false);
    }
    recount();
}

void SendAskLifeRequestDialog::recount()
{
    const bool all =
        !_tiles.empty() && std::all_of(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->selected(); });
    if (pf::Ref<Button> box = checkAll()) {
        box->setSelected(all);
    }
    updateTicksSendState();
}

void SendAskLifeRequestDialog::updateTicksSendState()
{
    const bool any = std::any_of(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->selected(); });
    if (pf::Ref<Button> send = sendButton()) {
        setLive(*send, any);
    }
}

void SendAskLifeRequestDialog::changeItemSelection(pf::Event* event)
{
    if (event != nullptr) {
        for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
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
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        tile->setSelected(ticked);
    }
    recount();
}

void SendAskLifeRequestDialog::sendToAllSelected(pf::Event* /*event*/)
{
    pf::WeakRef<SendAskLifeRequestDialog> weak = self<SendAskLifeRequestDialog>();
    NetworkChecker::getInstance().checkNetwork(
        [weak](bool online) {
            pf::Ref<SendAskLifeRequestDialog> dialog = weak.lock();
            if (!online || !dialog) {
                return;
            }
            std::vector<pf::Ref<RequestDialogFriendItem>> sent;
            std::vector<std::string> ids;
            for (const pf::Ref<RequestDialogFriendItem>& tile : dialog->_tiles) {
                if (tile->selected() && tile->friendData()) {
                    sent.push_back(tile);
                    ids.push_back(tile->friendData()->network_id);
                }
            }
            if (ids.size() > 1) {
                Connection::sendRequestsToFriends(ids, dialog->_requestType, 1);
            } else if (ids.size() == 1) {
                Connection::friendRequest(ids.front(), dialog->_requestType, 1);
            }
            dialog->recount();
            for (const pf::Ref<RequestDialogFriendItem>& tile : sent) {
                tile->removeListenersOf(dialog.get());
                tile->removeFromParent();
                std::erase(dialog->_tiles, tile);
                tile->destruct();
            }
            if (dialog->_scroll) {
                dialog->_scroll->setContentPosition();
                dialog->_scroll->scrollTo(0);
            }
            dialog->updateTicksSendState();
            if (dialog->_tiles.empty()) {
                dialog->hide();
            }
        },
        true);
}

void SendAskLifeRequestDialog::releaseList()
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        tile->removeListenersOf(this);
        tile->destruct();
    }
    _tiles.clear();
    if (_scroll) {
        _scroll->destruct();
        _scroll.reset();
    }
    if (_tileSprite) {
        _tileSprite->removeChildren(0, -1, true);
        _tileSprite->removeFromParent(true);
        _tileSprite.reset();
    }
}

void SendAskLifeRequestDialog::destruct()
{
    releaseList();
    SendRequestToFriendsDialog::destruct();
}

void SendAskLifeRequestDialog::onHideCompleteHandler()
{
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
