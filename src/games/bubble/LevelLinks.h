#pragma once

namespace hd {

/// Joins the level screen's parts to one another in the running game: the in-level panel to the board's booster
/// entry, the boosters' cursor and rain, the settings strip and the tutorial; the boosters and mechanics to the
/// session, the goal counter and the boss panel; the gold bank to the level's clock. Tests join only the parts they
/// need, so each class keeps working with its links empty.
struct LevelLinks {
    LevelLinks() = delete;

    static void install();
};

} // namespace hd
