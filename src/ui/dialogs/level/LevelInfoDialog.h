#pragma once

#include "utils/JsonRead.h"

namespace hd {

/// The dialog that opens a level from the map: its goals, its stars and the friends' top list, and Play.
// TODO: the dialog itself (and the boss intro for boss levels) comes with the level dialogs. Until then it stands
// for a dialog whose Play is pressed at once: it clears the map's guard as the real one does when it starts to hide,
// switches to the level behind the curtain 60 frames later and sends "new_game" at the same moment, not waiting for
// its answer.
class LevelInfoDialog {
public:
    LevelInfoDialog() = delete;

    static constexpr int START_FRAMES = 60;

    /// The reply to a level request will open the dialog (the boss intro when boss).
    static void prepare(bool boss);
    /// Shows the dialog for the level record {"id", "top"}.
    static void createAndShow(bool boss, const Json& levelData);

    /// Plays the level shown last once more: with no life left the no-lives dialog opens for it over the map;
    /// otherwise "new_game" goes and the level starts behind the curtain.
    // TODO: the real dialog restarts its own level record; this uses the last one shown, or the given level.
    static void restartLevel(int fallbackLevel);

    /// The last level record shown; for tests.
    static Json& levelData();
    static inline int shown = 0;
};

} // namespace hd
