#pragma once

#include <string>

namespace hd {

/// The game server's address parts that the start parameters may change.
// TODO: the addresses themselves come with the server link.
class IpManager {
public:
    static inline std::string domain;
    /// The server link speaks HTTPS.
    static inline bool secure = false;
};

} // namespace hd
