#pragma once

#include <functional>
#include <memory>

namespace pf {
class EventDispatcher;
}

namespace hd {

class BubbleCell;

/// A manual booster's effect (the pick, the locust, the cat) as the board drives it. For every use the board makes
/// one through BoardMechanics::makeBooster, listens once for pf::Event::COMPLETE on completion(), applies it to the
/// chosen cell, and, when the completion comes, acts on the cell itself (BubbleField's booster side): the effect
/// only animates.
class IBoardBooster {
public:
    virtual ~IBoardBooster() = default;

    /// Starts the animation over the cell and keeps the cell; a timed level's clock stands still while it plays.
    virtual void applyToCell(BubbleCell& cell) = 0;
    /// Sends pf::Event::COMPLETE when the board may act: the pick when its hit lands, the locust when it sets off
    /// across the row, the cat when every vegetable it dropped has landed. Never from inside applyToCell(); the
    /// board hears the first one only.
    virtual pf::EventDispatcher& completion() = 0;
};

/// The board's entry points into the effects and mechanics of the level, installed by them once for the run. With
/// nothing installed the board plays on: a booster acts on its cell on the next frame with nothing shown, and no
/// level is a boss level.
struct BoardMechanics {
    BoardMechanics() = delete;

    /// The effect of a booster id (2 the pick, 3 the locust, 5 the cat); null for none.
    static inline std::function<std::shared_ptr<IBoardBooster>(int boosterId)> makeBooster;
    /// A boss level is being played.
    static inline std::function<bool()> isBossMode;
    /// Starts the boss's counter-moves of this turn. Answers false when it stopped at once (the session paused, the
    /// level stopped), true when its shots run on and end in the board's fullDown(), which may come inside the
    /// call.
    static inline std::function<bool()> doBossActions;
};

} // namespace hd
