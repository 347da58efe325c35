#pragma once

namespace hd {

/// Connects the friend pickers to the screens that open them: the friend slot's "+", the shop's gift tile, the map
/// panel's invite buttons and the start-window scheduler.
struct FriendPickers {
    static void install();
    /// Drops every picker that a run left behind; for tests and the gallery.
    static void resetForTests();
};

} // namespace hd
