#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class MovieClip;
class Sprite;
class Texture;
} // namespace pf

namespace hd {

class IBubbleCell;

/// The common base of the targeted boosters (pick, locust, cat). The board makes one for a use, listens for its
/// completion event, calls applyToCell() with the target and resolves the cells itself when the event comes: a
/// booster plays its animation and decides only when the board may act. It sends Event::COMPLETE exactly once,
/// never from inside applyToCell().
///
/// boosterPlay is true while any booster (the rain's included) plays; the panel's close button and the settings
/// strip's exit ignore taps meanwhile, and a time level's countdown stands still.
class ManualBooster : public pf::EventDispatcher {
public:
    static constexpr std::string_view ATLAS_PICK = "AtlasBoosterPick";
    static constexpr std::string_view ATLAS_LOCUST = "AtlasBoosterLocust";
    static constexpr std::string_view ATLAS_CAT = "AtlasBoosterCat";

    static inline bool boosterPlay = false;

    ~ManualBooster() override;

    /// Keeps the cell, holds the level's clock and starts the animation; subclasses call the base first.
    virtual void applyToCell(IBubbleCell& cell);
    IBubbleCell* cell() const { return _cell; }

    /// The level goes while boosters may still play: each stops where it is and lets go of everything it shows,
    /// boosterPlay is cleared, queued sounds are dropped and the scene's container gets its scale and pivot back.
    static void teardown();

    /// A point of the board's piece layer in the space of the display root's container.
    static pf::Point boardToRoot(pf::Point board);
    /// The frames of a clip of the atlas; empty when the atlas or the clip is missing.
    static std::vector<pf::Ref<pf::Texture>> framesOf(std::string_view atlas, std::string_view prefix);

protected:
    ManualBooster();

    /// Clears boosterPlay and lets the level's clock go on.
    void complete();
    /// Sends the completion event, once.
    void dispatchComplete();
    /// A clip of the atlas, on the main clock when it plays.
    pf::Ref<pf::MovieClip> makeClip(std::string_view atlas, std::string_view prefix, double fps, bool playing);
    /// Calls then once when the clip has played through once; a clip without frames goes on at the next advance.
    void onPlayedThrough(const pf::Ref<pf::MovieClip>& clip, std::function<void()> then);
    /// The booster has nothing more to show and may go once nobody holds it.
    void letGo() { _hold.reset(); }
    /// Removes a shown object, its tweens and its place on the clock, and releases it.
    static void release(pf::Ref<pf::MovieClip>& clip);
    /// The animation is cut off by the level's end: stop and let go of everything shown. complete() follows.
    virtual void cutOff() = 0;

private:
    static std::vector<pf::WeakRef<ManualBooster>>& live();

    // Held from applyToCell() to letGo(), so that no one need keep the booster while it plays.
    pf::Ref<ManualBooster> _hold;
    IBubbleCell* _cell = nullptr;
    bool _dispatched = false;
    bool _playing = false;
};

} // namespace hd
