#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
}

namespace hd {

class BubbleCell;

/// One snowball's flight: it comes in from the side of the board, arcs down onto the cell, covers it with three
/// layers of snow and bursts. It sends pf::Event::COMPLETE once, after the burst.
class ThrowSnowballAnimation : public pf::Sprite {
public:
    static constexpr double THROW_TIME = 0.5;
    static constexpr double START_SCALE = 1.5;
    static constexpr double START_ALPHA = 0.5;
    static constexpr double START_OFFSET = 600;
    static constexpr double ARC_HEIGHT = 142;
    static constexpr double RISE_TIME = 0.15;
    static constexpr double FALL_TIME = 0.35;
    static constexpr double SPLASH_TIME = 0.1;
    /// Half the board's height: where every ball starts.
    static constexpr double START_Y = 284;

    explicit ThrowSnowballAnimation(BubbleCell& target);

    /// Adds the ball to the board's piece layer and throws it.
    void start(pf::DisplayObjectContainer& layer);
    /// Where the flight starts, in board pixels.
    pf::Point startPoint() const;

private:
    void onFrame();
    void splash();

    pf::WeakRef<BubbleCell> _target;
    pf::Point _centre;
    std::uint32_t _column;
    pf::Ref<pf::Image> _ball;
    bool _flying = false;
    bool _done = false;
};

} // namespace hd
