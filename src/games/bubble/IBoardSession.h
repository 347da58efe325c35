#pragma once

#include "platform/core/Object.h"

namespace pf {
class EventDispatcher;
}

namespace hd {

class BaseBall;
class BubbleCombination;

/// What the board asks of the level session and its panels while a level is played: the end test that follows a
/// settled move, the end of the level, the cherry-boom flag, the session's dispatcher for the after-move chain, and
/// the panel's side of a booster.
///
/// The level session hands itself to the board with BubbleField::setSession(). A board without one (the tests, the
/// gallery, the autoplay) plays against its own SoloSession, which goes straight on to the after-move chain and
/// only stops the board when an end code comes.
class IBoardSession {
public:
    virtual ~IBoardSession() = default;

    /// Where the after-move chain's events travel; "ADD_MOVES" and "ADD_TIME" come from it too.
    virtual pf::Ref<pf::EventDispatcher> sessionDispatcher() const = 0;
    /// The level's end test, run when a move (or a booster, a refill) has settled. When the level goes on it calls
    /// the board's executeAftermoveMechanics(); with a code other than 0 it ends the level with it.
    virtual void checkEndGame(int code = 0) = 0;
    virtual void endGame(int code) = 0;
    /// A cherry bomb's countdown reached 0 in this turn.
    virtual bool isCherryBoomTime() const = 0;
    virtual void setCherryBoomTime(bool value) = 0;

    // The in-level panel.
    /// The level is over: boosters are refused.
    virtual bool isStopped() const = 0;
    /// The chosen booster has been used: the cursor goes, the use is reported and "booster_choose" with 0 follows.
    virtual void useBoosterComplete() = 0;
    /// A butterfly flies from the combination's trigger cell to the goal counter.
    virtual void addButterfly(const BubbleCombination& combination) = 0;
    /// The player gave up after a cherry boom: the retry dialog.
    virtual void showRetryDialog() = 0;
    /// The width of the board's backdrop picture on the screen: the locust looks for its row no further right.
    virtual double backdropWidth() const = 0;

    // The tutorial overlay.
    virtual bool tutorialOnScreen() const { return false; }
    /// The overlay lights this piece.
    virtual bool tutorialHighlights(const BaseBall*) const { return true; }
    virtual void hideTutorial() {}
};

} // namespace hd
