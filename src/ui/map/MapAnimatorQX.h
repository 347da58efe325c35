#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <map>
#include <memory>
#include <string>

namespace pf {
class Image;
class MovieClip;
class Sprite;
class VectorSymbol;
} // namespace pf

namespace hd {

/// The decorations of each location of the map: one sprite per location, which the map lays over the location's
/// strip. The one decoration shown is the Mole King's figure, a still picture over a shadow on his patch, in the one
/// location whose boss window holds the player's level. A location keeps what it was built with until its
/// decorations are removed; the map removes those of the locations that leave its window.
///
/// The class also keeps the loops of decorations that no location builds: the garden's pig, the two crocodiles of
/// the orchard's pond taking turns, an animated Mole King and the cat's footprints.
class MapAnimatorQX {
public:
    MapAnimatorQX() = delete;

    static constexpr int LOCATIONS = 20;
    /// Locations from this one on share one empty sprite.
    static constexpr int FIRST_SHARED = 15;
    static constexpr double pivotYInMap = 760;
    static constexpr double SHADOW_SCALE = 0.9;
    static constexpr double SHADOW_PIVOT_DROP = 4;

    /// The crocodiles' resting frames, counted from 0, and the frame each starts its turn from.
    static constexpr int CROCODILE1_REST = 35;
    static constexpr int CROCODILE2_REST = 20;
    static constexpr int CROCODILE_START = 1;
    static constexpr double PIG_PAUSE_MS = 1000;
    static constexpr double PIG_PAUSE_MORE_MS = 4000;
    static constexpr double CROCODILE_PAUSE_MS = 3000;
    static constexpr double BOSS_PAUSE_MS = 2000;
    static constexpr double BOSS_PAUSE_MORE_MS = 5000;
    static constexpr double FOOTPRINT_SCALE = 0.7;
    static constexpr int LENGHT_CAT_STEP = 20;
    static constexpr int WIDTH_CAT_STEP = 10;

    struct Entry {
        bool created = false;
        pf::Ref<pf::Sprite> sprite;
        int id = 0;
        pf::Ref<pf::Image> boss;
        /// Location 1's pig and location 2's crocodiles; no build makes them.
        pf::Ref<pf::MovieClip> pig;
        pf::Ref<pf::MovieClip> crocodile1;
        pf::Ref<pf::MovieClip> crocodile2;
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
    static pf::Ref<pf::Image>& currentBossImage_mob();
    /// An animated Mole King; nothing sets it.
    static pf::Ref<pf::MovieClip>& currentBossImage_web();
    /// The one empty sprite that the locations from FIRST_SHARED on share.
    static const pf::Ref<pf::Sprite>& SPRITE_ANIMATION();
    /// The decoration layout of the location being built, held only during its build.
    static std::shared_ptr<pf::VectorSymbol>& locationMCFlash();
    /// Arms the animated boss's loop: it plays, pauses at its end and plays again 2 to 7 s later.
    static void updateListeners();

    /// The pig's loop: it plays, pauses at its end and plays again 1 to 5 s later.
    static void startPig(const pf::Ref<pf::MovieClip>& pig);
    /// The crocodiles' turns: the first plays while the second hides; at its end it rests on its frame and hides,
    /// and up to 3 s later the second plays; at the second's end it rests, still shown, and up to 3 s later the first
    /// starts again.
    static void startCrocodiles(const pf::Ref<pf::MovieClip>& first, const pf::Ref<pf::MovieClip>& second);
    /// A footprint of the cat, about its middle.
    static pf::Ref<pf::Image> makeFootprint();
    /// The turn, in radians, of a footprint that steps from b towards a.
    static double footprintAngle(pf::Point a, pf::Point b);
    /// Would lay footprints from one point to the other; lays none.
    static void drawPaws(pf::Point from, pf::Point to);
    static inline pf::Point _start_pawPoint;
    static inline pf::Point _finish_pawPoint;
    static inline bool _left = true;

    /// The window of player levels in which location n shows the figure: {first, last}, {0, -1} for none.
    static std::pair<int, int> bossWindow(int location);
    static std::map<std::string, Entry, std::less<>>& map();

private:
    static void build(Entry& entry);
    static void remove(Entry& entry);
};

} // namespace hd
