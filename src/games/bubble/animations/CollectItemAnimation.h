#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

namespace pf {
class DisplayObject;
}

namespace hd {

/// The flight of a collected piece, or of any picture, from the board to a point of the in-level panel (a goal
/// counter, the clock): into the panel's layer at the same screen place, then on a bent path, growing and shrinking,
/// in a time that grows with the distance. It announces COMPLETE once, with the object taken off the panel but not
/// released; the listener does the rest.
class CollectItemAnimation : public pf::EventDispatcher {
public:
    static constexpr double LEAD_IN = 0.055 + 0.08;
    static constexpr double BASE_TIME = 0.2;
    static constexpr double GROW = 1.2;
    static constexpr double SHRINK = 0.95;

    /// target is in stage coordinates.
    CollectItemAnimation(pf::Ref<pf::DisplayObject> item, pf::Point target);

    /// Waits delayMs first when it is above 0.
    void start(double delayMs = 0);
    const pf::Ref<pf::DisplayObject>& item() const { return _item; }
    /// Seconds of the flight for a distance in pixels, the lead-in not counted.
    static double flightTime(double distance);

private:
    void fly();
    void finish();

    pf::Ref<pf::DisplayObject> _item;
    pf::Point _target;
};

/// The shrink and fade of a collected piece that no goal needs; it announces COMPLETE once, the object left where
/// it was for the listener to remove.
class DestroyItemAnimation : public pf::EventDispatcher {
public:
    explicit DestroyItemAnimation(pf::Ref<pf::DisplayObject> item) : _item(std::move(item)) {}

    void start(double delayMs = 0);

private:
    void shrink();

    pf::Ref<pf::DisplayObject> _item;
};

} // namespace hd
