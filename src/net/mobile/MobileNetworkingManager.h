#pragma once

namespace hd {

/// The mobile session manager, started once the title is up: server addresses, gold packs, locations and the item
/// catalogue from the embedded files, then the remote configuration, the store and the game services.
// TODO: its steps come with the server link; for now it only records that it was started.
class MobileNetworkingManager {
public:
    static void init() { _inited = true; }
    static bool inited() { return _inited; }
    /// The refund check of the mobile backend.
    static void checkMoneyBack() {}
    static void reset() { _inited = false; }

private:
    static inline bool _inited = false;
};

} // namespace hd
