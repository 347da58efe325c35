#pragma once

#include "games/bubble/BubblePosition.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
} // namespace pf

namespace hd {

class BallModel;
class BubbleCell;

/// What the board's pictures ask of the running level: the goal counter, the in-level panel, the level session and
/// the effects that the level owns. The level session installs one for its level and removes it at the end; with
/// none installed the board plays on its own: no goal needs a piece, nothing flies, no effect runs.
class BoardServices {
public:
    virtual ~BoardServices() = default;

    /// The one installed for the running level, or null.
    static BoardServices* current() { return _current; }
    static void install(BoardServices* services) { _current = services; }

    // The goal counter.
    virtual bool checkTypeRequiredForQuest(int type) const = 0;
    /// The stage position of the goal icon of that type; (0, 0) when the level has no such goal.
    virtual pf::Point getCounterPosition(int type) const = 0;
    /// Counts an object as flying to the counter until its flight is counted.
    virtual void registerFlyingToCounterElement(const void* object) = 0;
    virtual void addCollectedItem(BallModel& piece) = 0;
    /// A flower has reached its goal; the object is the one registered for its flight, null when none flew.
    virtual void addCollectedFlower(const void* object) = 0;
    virtual bool checkElementForExtraValue(const BallModel& piece) const = 0;
    /// Pieces of the type may be given extra value: the type has a goal in this level (met or not) and is no
    /// ingredient (8), worm (10), basket (700) or basket part (701).
    virtual bool checkTypeForExtraValue(int type) const
    {
        return type != 8 && type != 10 && type != 700 && type != 701 && checkTypeRequiredForQuest(type);
    }
    /// A boss level: goal pieces hit the boss.
    virtual bool isBossMode() const = 0;

    // The in-level panel and the level session.
    /// The layer that flights to the panel move into; null while no panel is shown.
    virtual pf::DisplayObjectContainer* hudLayer() = 0;
    virtual pf::Point getClockPosition() const = 0;
    virtual bool isAvailableForExtraTime() const = 0;
    virtual void addExtraTime(int seconds) = 0;
    /// The end-of-level bonus runs: pieces take no touches.
    virtual bool megaHarvestActive() const = 0;
    /// The mushroom at the cell reached its infection phase: the effect plays on the targets.
    virtual void startMushroomInfection(BubbleCell& cell, const std::vector<BubblePosition>& targets) = 0;

private:
    static inline BoardServices* _current = nullptr;
};

} // namespace hd
