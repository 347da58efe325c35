/*
 * Plays two ways for an item to go: a flight to a target point, and a shrink with a fade on the
 * spot. Both wait for an optional delay, run on the main juggler and send COMPLETE at the end. The
 * flight first moves the item to a top layer at the same place on the screen, then tweens x, y and
 * scale side by side.
 */
#include "games/bubble/animations/CollectItemAnimation.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Timer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Tween.h"
#include "utils/PivotPoint.h"

#include <cmath>

namespace hd {

namespace {

/// The layer flights go to: the panel's, else the top of the object's own tree.
pf::DisplayObjectContainer* flightLayer(pf::DisplayObject& item)
{
    if (BoardServices* services = BoardServices::current()) {
        if (pf::DisplayObjectContainer* hud = services->hudLayer()) {
            return hud;
        }
    }
    return dynamic_cast<pf::DisplayObjectContainer*>(item.base());
}

} // namespace

CollectItemAnimation::CollectItemAnimation(pf::Ref<pf::DisplayObject> item, pf::Point target)
    : _item(std::move(item)), _target(target)
{
}

// The distance is in the layer's units, as fly() measures it after the move.
double CollectItemAnimation::flightTime(double distance)
{
    return (BASE_TIME + distance * Config::COLLECT_ITEM_DISTANCE_FACTOR) * Config::COLLECT_ITEM_TIME_FACTOR;
}

void CollectItemAnimation::start(double delayMs)
{
    if (delayMs > 0) {
        pf::Timer::after(delayMs, pf::keep(this, [](CollectItemAnimation& self) { self.fly(); }));
        return;
    }
    fly();
}

void CollectItemAnimation::fly()
{
    pf::DisplayObject& item = *_item;
    PivotPoint::center(item);
    // Taken before the item changes parents, because x and y mean something else in the new
    // parent's space.
    const pf::Point global =
        item.parent() ? item.parent()->localToGlobal({item.x(), item.y()}) : pf::Point{item.x(), item.y()};
    pf::DisplayObjectContainer* layer = flightLayer(item);
    // An item without a parent can be its own base, and it cannot be added to itself.
    if (layer && layer != &item) {
        const pf::Point local = layer->globalToLocal(global);
        if (auto* piece = dynamic_cast<BaseBall*>(&item)) {
            piece->rechild(*layer);
        } else {
            layer->addChild(_item);
        }
        item.setPosition(local.x, local.y);
        layer->setChildIndex(_item, layer->numChildren() - 1);
    }
    // The target is given in global coordinates, and the tweens need it in the space the item now
    // lives in.
    const pf::Point target = layer && layer != &item ? layer->globalToLocal(_target) : _target;
    const double distance = std::hypot(target.x - item.x(), target.y - item.y());
    const double time = flightTime(distance);
    const double scale = item.scaleX();
    pf::Juggler& juggler = pf::Juggler::main();
    // Not added to the juggler here: it follows when grow ends. In a flight of 0.8 seconds each
    // takes 0.4, and both work from the scale the item had at the start.
    auto shrink = pf::make<pf::Tween>(_item, time / 2, pf::Transitions::EASE_IN);
    shrink->scaleTo(scale * SHRINK);
    auto grow = juggler.tween(_item, time / 2, {{"scaleX", scale * GROW}, {"scaleY", scale * GROW}},
                              pf::Transitions::EASE_OUT, LEAD_IN);
    grow->setNextTween(shrink);
    // x gathers speed while y runs evenly, which bends the path into a curve.
    juggler.tween(_item, time, {{"x", target.x}}, pf::Transitions::EASE_IN, LEAD_IN);
    // This tween lasts the whole flight, so its end marks the arrival.
    juggler.tween(_item, time, {{"y", target.y}}, pf::Transitions::LINEAR, LEAD_IN,
                  pf::keep(this, [](CollectItemAnimation& self) { self.finish(); }));
}

void CollectItemAnimation::finish()
{
    pf::Juggler::main().removeTweens(_item.get());
    _item->removeFromParent(false);
    dispatchEventWith(std::string(pf::Event::COMPLETE));
}

void DestroyItemAnimation::start(double delayMs)
{
    if (delayMs > 0) {
        pf::Timer::after(delayMs, pf::keep(this, [](DestroyItemAnimation& self) { self.shrink(); }));
        return;
    }
    shrink();
}

void DestroyItemAnimation::shrink()
{
    PivotPoint::setToPoint(*_item, {BaseBall::CENTRE, BaseBall::CENTRE});
    pf::Juggler::main().tween(
        _item, Config::DESTROY_ITEM_TIME,
        {{"scaleX", Config::DESTROY_ITEM_SCALE}, {"scaleY", Config::DESTROY_ITEM_SCALE}, {"alpha", 0}},
        pf::Transitions::EASE_IN_BACK, 0, pf::keep(this, [](DestroyItemAnimation& self) {
            pf::Juggler::main().removeTweens(self._item.get());
            // The item is let go before COMPLETE is sent, so an instance serves one run. It is not
            // taken out of its parent here.
            self._item.reset();
            self.dispatchEventWith(std::string(pf::Event::COMPLETE));
        }));
}

} // namespace hd
