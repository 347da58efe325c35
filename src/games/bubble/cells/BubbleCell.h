#pragma once

#include "games/bubble/cells/CellModel.h"
#include "platform/core/Object.h"

#include <functional>

namespace pf {
class DisplayObjectContainer;
class EventDispatcher;
} // namespace pf

namespace hd {

/// One cell of the board on screen: the cell's model, followed by what the player sees and hears of its changes.
///
/// The rules of the cell (its type, blocker, snow and piece) are its model's; this side plays a blocker's sounds,
/// flies a picked bloom to the flower goal, hides, shows, collects and steps the piece's picture, puts out and lights
/// a cherry bomb's fuse, and asks the board to redraw the cell with "redraw_cell" on the board's dispatcher after
/// every change of type or snow. The board draws the cell's backdrop and snow from that.
class BubbleCell : public pf::Object, public CellModel {
public:
    /// The snow's melt callback waits this long after a layer melts.
    static constexpr double MELT_CALLBACK_MS = 100;
    /// The flower goal's piece type.
    static constexpr int FLOWER_GOAL_TYPE = 20;
    static constexpr double BLOOM_SCALE = 0.75;

    explicit BubbleCell(std::uint32_t type = OPEN) : CellModel(type) {}

    /// Where a picked bloom starts its flight: the top layer of the board on screen, set by the board.
    static inline pf::WeakRef<pf::DisplayObjectContainer> boardLayer;

    /// Where "redraw_cell" goes: the board's dispatcher.
    void setDispatcher(const pf::Ref<pf::EventDispatcher>& dispatcher) { _dispatcher = dispatcher; }
    /// Asks the board to redraw the cell.
    void updateView();
    /// Type, place, indexes, piece, snow and key, without links.
    pf::Ref<BubbleCell> copy() const;

    /// One layer of snow melts; the melt callback runs a moment later, once.
    void meltSnow();
    const std::function<void()>& onMeltSnowCompleteCallback() const { return _meltCallback; }
    void setOnMeltSnowCompleteCallback(std::function<void()> callback) { _meltCallback = std::move(callback); }

protected:
    void cellChanged() override { updateView(); }
    void blockerStepping(std::uint32_t from) override;
    void pieceShown(bool shown) override;
    void pieceDropped(const BallRef& piece) override;
    void pieceCollected(const BallRef& piece, int delay) override;
    void pieceUpgraded(const BallRef& piece, int delay) override;
    void fuseLit(const BallRef& piece, bool lit) override;
    bool earnsExtraValue(const BallModel& piece) const override;

private:
    void pickBloom();

    std::function<void()> _meltCallback;
    pf::WeakRef<pf::EventDispatcher> _dispatcher;
};

} // namespace hd
