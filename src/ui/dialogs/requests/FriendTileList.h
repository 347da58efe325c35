#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class Container;
class HScroll;
class RequestDialogFriendItem;

/// The scrolled list of friend tiles that the ask-for-lives and open-location dialogs keep in place of the paged
/// grid: one sprite holding every tile, in list order, handed to the layout's scroller. A tile's selected flag is the
/// selection.
class FriendTileList {
public:
    using Tiles = std::vector<pf::Ref<RequestDialogFriendItem>>;
    using TileFactory = std::function<pf::Ref<RequestDialogFriendItem>()>;

    FriendTileList();

    /// Starts a new, empty list on a sprite of its own.
    void restart();
    /// Makes a tile for each friend who plays, in the list's order, leaving out those locked for the request; listen
    /// hooks the dialog to each tile. Answers the number of friends who play.
    std::size_t fill(int requestType, const TileFactory& make,
                     const std::function<void(RequestDialogFriendItem&)>& listen);
    /// Hands the tiles to the dialog's scroller, "h_scroll" or else "v_scroll" turned vertical, with "items_holder"
    /// as its viewport, and scrolls to that step.
    void attach(Container& dialog, double position);

    const Tiles& tiles() const { return _tiles; }
    const pf::Ref<HScroll>& scroller() const { return _scroll; }
    bool empty() const { return _tiles.empty(); }
    std::size_t countSelected() const;
    bool allSelected() const;
    void selectAll(bool selected);
    /// The selected tiles that hold a friend.
    Tiles selected() const;
    static std::vector<std::string> idsOf(const Tiles& tiles);

    /// Takes the tiles out at once, whatever the network answers later, and lays the rest out from the start.
    void remove(const Tiles& gone, const pf::Object* listener);
    /// Destroys the tiles, the scroller and the sprite.
    void release(const pf::Object* listener);

private:
    pf::Ref<pf::Sprite> _sprite;
    Tiles _tiles;
    pf::Ref<HScroll> _scroll;
};

} // namespace hd
