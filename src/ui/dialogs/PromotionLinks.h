#pragma once

namespace hd {

/// Connects the promotions (the wheel of fortune, the viral tasks, the competition notice) to the server link's
/// replies, the map panel's buttons and the start-window scheduler.
struct PromotionLinks {
    static void install();
    /// Drops the promotions' dialogs and what the server told them; for a new game in the same process.
    static void forget();
};

} // namespace hd
