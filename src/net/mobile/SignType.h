#pragma once

namespace hd {

/// How far the local save is trusted: whose save it is.
struct SignType {
    /// The save belongs to no account (offline player).
    static constexpr unsigned NONE = 1;
    /// Named after the device id; nothing sets it.
    static constexpr unsigned UDID = 2;
    /// Named after a game-services account; nothing sets it.
    static constexpr unsigned GC = 3;
    /// The save belongs to a social network user id.
    static constexpr unsigned UID = 4;
};

} // namespace hd
