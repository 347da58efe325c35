#pragma once

namespace hd {

/// Hooks the mailbox, the road block and the gift dialogs into the map panel, the start windows, the records and
/// the server link.
struct MailLinks {
    static void install();
    /// Drops the dialogs' instances and flags; for a fresh game in the same process.
    static void forget();
};

} // namespace hd
