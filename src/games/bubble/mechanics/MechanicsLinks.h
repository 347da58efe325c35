#pragma once

#include "platform/core/Geometry.h"

#include <functional>
#include <string_view>

namespace pf {
class EventDispatcher;
}

namespace hd {

/// What the boosters and the board's mechanics need of the level session, the in-level panel, the goal counter, the
/// boss panel and the tutorial. Each is one function, empty until its owner installs it; an empty one does the
/// harmless thing written beside it, so the mechanics run and are tested on their own.
struct MechanicsLinks {
    MechanicsLinks() = delete;

    // The level session.
    /// Stops (true) or restarts (false) a time level's countdown. Empty: no clock to hold.
    static inline std::function<void(bool)> pauseTimeForHelper;
    /// The level is paused. Empty: never.
    static inline std::function<bool()> levelPaused;
    /// The level has ended (the panel's stop flag). Empty: falls back on the board's own finished flag.
    static inline std::function<bool()> levelStopped;
    /// The dispatcher of the after-move chain's events. Empty: the board's own dispatcher.
    static inline std::function<pf::EventDispatcher*()> levelDispatcher;

    // The goal counter.
    /// The goal of that piece type is reached. Empty: no goal is ever reached.
    static inline std::function<bool(int)> isQuestElementComplete;
    /// Some vegetable goal is still open. Empty: true.
    static inline std::function<bool()> hasAnyQuestVegetableIncomplete;

    // The in-level panel.
    /// Makes the cell under the stage point the booster's target (the locust's row with the flag).
    static inline std::function<void(pf::Point, bool)> selectBoosterTarget;
    /// The stage point lies over the panel's accept button. Empty: never.
    static inline std::function<bool(pf::Point)> overAcceptButton;
    /// The boss panel plays its shot and then calls BossHitManager::startShootAnimate once.
    static inline std::function<void()> bossShoot;

    // The tutorial: the lessons of the boosters on levels 3, 5 and 9 (booster id 2, 3, 5).
    /// That booster's lesson is on screen now. Empty: no lesson runs.
    static inline std::function<bool(int)> boosterLessonOnScreen;
    /// The booster's hint was shown on this device before. Empty: true, so nothing is shown.
    static inline std::function<bool(int)> boosterHintWasShown;
    /// The cursor rests where the lesson wants it: the tutorial sets the booster's in-position flag, shows the hint
    /// on the accept button and stores in "Helper" that the hint was shown.
    static inline std::function<void(int)> boosterInRightPosition;
    /// The pick's or the locust's in-position flag is set: the cursor and the panel's target stop following.
    static inline std::function<bool()> cursorFrozen;

    /// Empties every link; for tests.
    static void clear();
};

} // namespace hd
