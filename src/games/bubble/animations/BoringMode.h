#pragma once

#include "games/bubble/IBubbleCell.h"
#include "platform/core/Object.h"

#include <functional>

namespace pf {
class DisplayObject;
}

namespace hd {

/// The board's idle mode: while it is on, on each frame with a small chance one resting piece (a plain vegetable or
/// a first-stage caterpillar showing its idle picture), drawn at random, blinks. Nothing in the game turns it on.
class BoringMode : public pf::Object {
public:
    static constexpr double CHANCE_PER_FRAME = 0.05;

    /// Listens to the frames of board and picks among the cells that cells gives.
    void start(pf::DisplayObject& board, std::function<const CellList&()> cells);
    void finish();
    bool isOn() const { return _board != nullptr; }
    /// One frame's draw; answers whether a piece blinked.
    bool tick();

private:
    pf::DisplayObject* _board = nullptr;
    std::function<const CellList&()> _cells;
};

} // namespace hd
