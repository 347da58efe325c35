#pragma once

namespace hd {

/// Makes the three phone networks reachable: their logins for the networking manager and their adapters for the
/// registry. Without the deployment's hosts and ids a login only shows the "no_conn_label" toast and fails.
class SocialNetworks {
public:
    SocialNetworks() = delete;

    static void install();
    /// Back to a fresh run: queues, logins and the open login page; for tests.
    static void reset();
};

} // namespace hd
