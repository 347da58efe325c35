/*
 * Builds a row of booster tiles from the catalogue and lists which items the player's level opens.
 * The factory makes, locks, fills and places the tiles, then hangs them all in the container
 * through one sprite. The row keeps its own references to the tiles, so lookups and destroy()
 * don't search the display tree.
 */
#include "ui/dialogs/level/BoostersList.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "platform/display/Sprite.h"
#include "ui/dialogs/level/BoosterListItem.h"

namespace hd {

namespace {

// The level needed is included: with needs of 3, 5 and 8, a player at level 5 gets the first two
// ids.
std::vector<std::string> openIds(const std::vector<pf::Ref<Booster>>& items)
{
    std::vector<std::string> ids;
    const int level = User::player().level();
    for (const pf::Ref<Booster>& item : items) {
        if (item->need <= level) {
            ids.push_back(item->id());
        }
    }
    return ids;
}

} // namespace

pf::Ref<BoostersList> BoostersList::factory(pf::DisplayObjectContainer& container, const Json& /*options*/)
{
    return factory(container);
}

pf::Ref<BoostersList> BoostersList::factory(pf::DisplayObjectContainer& container)
{
    auto row = pf::make<BoostersList>();
    row->_container = &container;
    row->_content = pf::make<pf::Sprite>();
    const int level = User::player().level();
    int k = 0;
    for (const pf::Ref<Booster>& item : ShopListItems::getInstance().getListGameBooster()) {
        auto tile = pf::make<BoosterListItemMobile>();
        // Locked before setData(), whose update() then skips the stock and leaves the tile
        // disabled.
        if (level < item->need) {
            tile->disable();
        }
        tile->setData(item);
        const pf::Ref<Container> bg = tile->booster_bg();
        const double width = bg ? bg->width() : tile->width();
        // Measured by the background, so parts that stick out don't widen the step. Tiles 100 wide
        // stand at 0, 115 and 230, which relies on equal widths.
        tile->setX(k * (width + GAP));
        row->_content->addChild(tile);
        row->_boostersList.push_back(tile);
        ++k;
    }
    container.addChild(row->_content);
    return row;
}

std::vector<std::string> BoostersList::getAvailableBoosters()
{
    return openIds(ShopListItems::getInstance().getListGameBooster());
}

std::vector<std::string> BoostersList::getAvailableAmulets()
{
    return openIds(ShopListItems::getInstance().getListGameAmulet());
}

pf::Ref<BoosterListItem> BoostersList::getBoosterListItem(int id) const
{
    // Booster ids are strings, so the number is compared as text.
    const std::string wanted = std::to_string(id);
    for (const pf::Ref<BoosterListItem>& tile : _boostersList) {
        if (tile->boosterInfo() && tile->boosterInfo()->id() == wanted) {
            return tile;
        }
    }
    return nullptr;
}

void BoostersList::destroy()
{
    // Each tile must stop listening before its reference is dropped. A second call finds no tiles
    // and no sprite, and changes nothing.
    for (const pf::Ref<BoosterListItem>& tile : _boostersList) {
        tile->destroy();
    }
    _boostersList.clear();
    if (_content) {
        _content->removeFromParent();
    }
    _content = nullptr;
    _container = nullptr;
}

} // namespace hd
