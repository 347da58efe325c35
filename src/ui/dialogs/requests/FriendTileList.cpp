/*
 * Builds friend tiles on one sprite, hands that sprite to the dialog's scroller and answers
 * questions about the selection by reading the flag on each tile. The usual path is restart, fill
 * and attach, then selected and remove as requests go out, and release at the end. The vector and
 * the sprite hold the same tiles, so taking a tile out means updating both.
 */
#include "ui/dialogs/requests/FriendTileList.h"

#include "data/FriendsLock.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/Sprite.h"
#include "ui/Container.h"
#include "ui/containers/HScroll.h"
#include "ui/containers/MobileScroll.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"

#include <algorithm>

namespace hd {

FriendTileList::FriendTileList()
{
    restart();
}

void FriendTileList::restart()
{
    _sprite = pf::make<pf::Sprite>();
    _tiles.clear();
}

// Clears the vector but not the sprite, so a refill needs restart first, as does a fill after
// release, which leaves no sprite. Locked friends still count in the result: with 5 friends of
// whom 2 are locked, it makes 3 tiles and returns 5.
std::size_t FriendTileList::fill(int requestType, const TileFactory& make,
                                 const std::function<void(RequestDialogFriendItem&)>& listen)
{
    _tiles.clear();
    const std::vector<pf::Ref<SocApiUser>> friends = FriendsAppList::getFullFriendsInfo();
    for (const pf::Ref<SocApiUser>& user : friends) {
        if (FriendsLock::instance().isLocked(user->network_id, requestType)) {
            continue;
        }
        pf::Ref<RequestDialogFriendItem> tile = make();
        tile->setData(user);
        listen(*tile);
        _tiles.push_back(tile);
        _sprite->addChild(tile);
    }
    return friends.size();
}

void FriendTileList::attach(Container& dialog, double position)
{
    _scroll = dialog.child<HScroll>("h_scroll");
    if (!_scroll) {
        _scroll = dialog.child<HScroll>("v_scroll");
        if (auto dotted = std::dynamic_pointer_cast<MobileScroll>(_scroll)) {
            dotted->setOrientation(MobileScroll::VERTICAL);
        }
    }
    if (auto viewport = dialog.child<pf::Sprite>("items_holder"); viewport && _scroll) {
        _scroll->setContent(viewport, _sprite);
        _scroll->scrollTo(position);
    }
}

std::size_t FriendTileList::countSelected() const
{
    return static_cast<std::size_t>(
        std::count_if(_tiles.begin(), _tiles.end(), [](const auto& tile) { return tile->selected(); }));
}

// An empty list answers false, so "all selected" implies at least one tile.
bool FriendTileList::allSelected() const
{
    return !_tiles.empty() && countSelected() == _tiles.size();
}

void FriendTileList::selectAll(bool selected)
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        tile->setSelected(selected);
    }
}

FriendTileList::Tiles FriendTileList::selected() const
{
    Tiles chosen;
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        if (tile->selected() && tile->friendData()) {
            chosen.push_back(tile);
        }
    }
    return chosen;
}

// Every tile passed in must hold a friend; the result of selected() meets this.
std::vector<std::string> FriendTileList::idsOf(const Tiles& tiles)
{
    std::vector<std::string> ids;
    for (const pf::Ref<RequestDialogFriendItem>& tile : tiles) {
        ids.push_back(tile->friendData()->network_id);
    }
    return ids;
}

// Pass a separate list such as the one selected() returns, not tiles() itself, because the loop
// erases from _tiles while it walks gone.
void FriendTileList::remove(const Tiles& gone, const pf::Object* listener)
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : gone) {
        tile->removeListenersOf(listener);
        tile->removeFromParent();
        std::erase(_tiles, tile);
        tile->destruct();
    }
    if (_scroll) {
        _scroll->setContentPosition();
        _scroll->scrollTo(0);
    }
}

void FriendTileList::release(const pf::Object* listener)
{
    for (const pf::Ref<RequestDialogFriendItem>& tile : _tiles) {
        tile->removeListenersOf(listener);
        tile->destruct();
    }
    _tiles.clear();
    if (_scroll) {
        _scroll->destruct();
        _scroll.reset();
    }
    if (_sprite) {
        _sprite->removeChildren(0, -1, true);
        _sprite->removeFromParent(true);
        _sprite.reset();
    }
}

} // namespace hd
