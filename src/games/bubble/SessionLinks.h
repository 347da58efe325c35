#pragma once

#include <functional>

namespace hd {

class BubbleField;
class Game;

/// What the level session asks of the tutorial overlay, which is built elsewhere. An empty hook means that the
/// overlay is not there: the level has no board tutorial and none is on screen.
struct SessionLinks {
    // The tutorial overlay installs these (AppLinks).
    /// A level's board tutorial runs.
    static inline std::function<bool()> sessionHelperOnScreen;
    /// True when the level starts without a board tutorial; false when one is prepared, which then sends
    /// GuiEvent::TUTORIAL_COMPLETE when it ends.
    static inline std::function<bool()> absenceHelper;
    /// Starts the level's board tutorial unless it was shown before.
    static inline std::function<void(BubbleField&, Game&)> learnGame;
    /// The debug switch that runs level tutorials on every start, whatever the player's level.
    static inline std::function<bool()> seeHelper;

    static void reset()
    {
        sessionHelperOnScreen = nullptr;
        absenceHelper = nullptr;
        learnGame = nullptr;
        seeHelper = nullptr;
    }
};

} // namespace hd
