#pragma once

#include <functional>

namespace hd {

/// The connectivity check: one probe of the game's host, answered with true or false within its time limit.
// TODO: the probe itself comes with the server link; until then every check answers "no connection" on the next
// frame, as a check without a reachable host would.
class NetworkChecker {
public:
    static constexpr int LIMIT_MS = 2000;

    static void checkNetwork(std::function<void(bool online)> answer);
};

} // namespace hd
