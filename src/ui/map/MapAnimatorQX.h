#pragma once

#include "platform/core/Object.h"

#include <map>
#include <string>

namespace pf {
class Image;
class Sprite;
} // namespace pf

namespace hd {

/// The decorations of each location of the map: one sprite per location, which the map lays over the location's
/// strip. The one decoration shown is the Mole King's figure, a still picture over a shadow on his patch, in the one
/// location whose boss window holds the player's level. A location keeps what it was built with until its
/// decorations are removed; the map removes those of the locations that leave its window.
class MapAnimatorQX {
public:
    MapAnimatorQX() = delete;

    static constexpr int LOCATIONS = 20;
    /// Locations from this one on share one empty sprite.
    static constexpr int FIRST_SHARED = 15;
    static constexpr double pivotYInMap = 760;
    static constexpr double SHADOW_SCALE = 0.9;
    static constexpr double SHADOW_PIVOT_DROP = 4;

    struct Entry {
        bool created = false;
        pf::Ref<pf::Sprite> sprite;
        int id = 0;
        pf::Ref<pf::Image> boss;
    };

    /// Every entry not built.
    static void init();
    /// The location's sprite, built first when it is not; none below 1 or above the table.
    static pf::Ref<pf::Sprite> returnAnimationToLocation(int location);
    /// Removes the decorations of every location below bottom or above top.
    static void removeAnimationExceptLocation(int bottom, int top);
    /// Removes the decorations of locations 1 to the last location of the map.
    static void deleteAllAnimation();
    /// The figure's picture while its location is built.
    static const pf::Ref<pf::Image>& currentBossImage();
    /// Would arm the animated boss; nothing calls it.
    static void updateListeners() {}

    /// The window of player levels in which location n shows the figure: {first, last}, {0, -1} for none.
    static std::pair<int, int> bossWindow(int location);
    static std::map<std::string, Entry, std::less<>>& map();

private:
    static void build(Entry& entry);
    static void remove(Entry& entry);
};

} // namespace hd
