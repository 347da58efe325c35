#pragma once

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <functional>
#include <vector>

namespace hd {

class BubbleCombination;

/// What the board rules need of the board that owns the cells: the level's facts, new pieces, the action animator,
/// the special effects and the goal-side reactions to a combination. The board controller implements it; the rules
/// are handed it with every call and keep no reference to it beyond the call, except the hint search, which the
/// board owns.
class IBubbleBoard {
public:
    virtual ~IBubbleBoard() = default;

    /// The board's own 64 cells in grid-index order.
    virtual const CellList& getFieldCells() const = 0;

    // The level.
    /// Some cell carries the collect-ingredient key.
    virtual bool hasKeyCollectPepperbox() const = 0;
    /// Some cell carries a drop key (all pieces or elements).
    virtual bool hasAnyDropKey() const = 0;
    /// Ingredients leave the board at their exits (ingredient levels).
    virtual bool hasIngridients() const = 0;
    /// New pieces drop in (every level but a puzzle).
    virtual bool isRefillOn() const = 0;

    // New pieces for the refill.
    virtual int getRandBallType(const IBubbleCell& cell) = 0;
    /// A new piece made by the factory and given the level's settings (a cherry bomb's countdown, the count of
    /// ingredients owed).
    virtual BallRef createBall(int code, int subtype) = 0;

    // The action animator.
    virtual void addActionsPack(BubbleActionPack pack) = 0;
    /// While paused the animator starts no further pack.
    virtual void pauseAnimator(bool paused) = 0;

    /// Starts the effect of a special of the subtype (26: the timer watermelon's explosion) fired at the cell, over
    /// its area. The effect must call onComplete once when it ends, also when its area is empty.
    virtual void startSuperPowerAnimation(const IBubbleCell& cell, std::uint32_t subtype,
                                          const std::vector<BubblePosition>& area,
                                          std::function<void()> onComplete) = 0;

    // What a kept combination gives on the goal side.
    /// The goal counter lets the piece carry extra value.
    virtual bool checkElementForExtraValue(const BallModel& ball) const = 0;
    /// The extra boss damage counted per collected piece, 0 outside boss mode.
    virtual int extraDamagePerPiece() const = 0;
    /// Shows the value of a combination at the piece; the board does nothing when nothing can show it.
    virtual void showComboScore(int value, const BallModel& at) = 0;
    /// A combination of second-stage caterpillars sends a butterfly to the goal counter.
    virtual void addButterfly(const BubbleCombination& combination) = 0;
    /// Extra value for the goal pieces next to the combination, and the baskets next to it fed.
    virtual void affectElementsAdjacentToCombination(const BubbleCombination& combination) = 0;
    /// Takes the temporary extra value off every piece outside the combination.
    virtual void resetExtraValues(const BubbleCombination& combination) = 0;
    /// A move is being resolved; the level session clears it when the board's step queue runs empty.
    virtual bool somethingGoingOn() const = 0;
    virtual void setSomethingGoingOn(bool going) = 0;
    /// The combo sounds of the cascade counter.
    virtual void playComboSounds(int cascade) = 0;
    /// The ingredient has been delivered and counts for its goal (once).
    virtual void onIngredientDelivered(BallModel& ingredient) = 0;

    // The hint.
    virtual void showHint(BallModel& ball) = 0;
    virtual void hideHint(BallModel& ball) = 0;
};

} // namespace hd
