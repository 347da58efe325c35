#pragma once

#include "games/bubble/BubblePosition.h"
#include "platform/core/EventDispatcher.h"

#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class BaseBall;
class IBubbleCell;

/// The base of a timed effect on the board: it keeps the cell that set it off, the board's piece layer and the
/// positions it hits, and claims the plain vegetables there as it is made, so that nothing else takes them. It sends
/// Event::COMPLETE once when it ends, never from inside start().
// TODO: the least that the mushroom spread needs; the special pieces' effects bring the whole base.
class SuperPowerAnimation : public pf::EventDispatcher {
public:
    SuperPowerAnimation(IBubbleCell& epicentre, std::vector<BubblePosition> affectedCells);
    ~SuperPowerAnimation() override;

    virtual void start() = 0;

    const std::vector<BubblePosition>& affectedCells() const { return _affectedCells; }
    const std::vector<pf::Ref<BaseBall>>& vulnerableItems() const { return _vulnerableItems; }

protected:
    void construct() override;
    virtual void defineVulnerableCells();
    virtual void defineVulnerableItems();

    IBubbleCell* _epicentre;
    /// The board's piece layer; index 0 lies beneath every piece.
    pf::WeakRef<pf::Sprite> _fieldContainer;
    std::vector<BubblePosition> _affectedCells;
    std::vector<BubblePosition> _vulnerableCells;
    std::vector<pf::Ref<BaseBall>> _vulnerableItems;
};

} // namespace hd
