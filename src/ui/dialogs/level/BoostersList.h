#pragma once

#include "platform/core/Object.h"
#include "utils/JsonRead.h"

#include <string>
#include <vector>

namespace pf {
class DisplayObjectContainer;
class Sprite;
} // namespace pf

namespace hd {

class BoosterListItem;

/// The row of booster tiles for a level's start dialog: one tile per in-level booster of the catalogue, in catalogue
/// order, those above the player's level disabled. The owner destroys it when its dialog hides.
class BoostersList : public pf::Object {
public:
    static constexpr double GAP = 15;

    /// Builds the row into the container and returns it; the options are not read.
    static pf::Ref<BoostersList> factory(pf::DisplayObjectContainer& container, const Json& options);
    static pf::Ref<BoostersList> factory(pf::DisplayObjectContainer& container);
    /// The ids of the catalogue's boosters open at the player's level, in catalogue order.
    static std::vector<std::string> getAvailableBoosters();
    /// The same for the amulets.
    static std::vector<std::string> getAvailableAmulets();

    /// The tile of that booster id, or null.
    pf::Ref<BoosterListItem> getBoosterListItem(int id) const;
    const std::vector<pf::Ref<BoosterListItem>>& items() const { return _boostersList; }
    /// Destroys every tile and takes the row off its container.
    void destroy();

private:
    pf::DisplayObjectContainer* _container = nullptr;
    pf::Ref<pf::Sprite> _content;
    std::vector<pf::Ref<BoosterListItem>> _boostersList;
};

} // namespace hd
