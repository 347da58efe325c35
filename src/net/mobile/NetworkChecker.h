#pragma once

#include "platform/core/EventDispatcher.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class HttpRequest;
}

namespace hd {

class RealTimer;

/// The connectivity probe: a GET of the configured probe address, whose body "1" means online. The commands, the
/// offline emulation and the networking manager ask it before they choose between the server and the local save; it
/// also probes on its own every CHECK_TIME. Each check sends STARTED_NET_CKECKING and then NET_CHECKED on this
/// dispatcher.
class NetworkChecker : public pf::EventDispatcher {
public:
    static constexpr double CHECK_TIME = 10000;
    static constexpr double TIME_FOR_CHECKING = 2000;
    static constexpr int FIFTH_CHECK = 5;

    using Callback = std::function<void(bool online)>;

    /// The one checker, made on first use; making it starts the automatic check.
    static NetworkChecker& getInstance();

    /// Result of the last completed check.
    static bool networkAvailable;
    /// The probe address: the configuration's "internet"; before that the deployment's "probe_default_url".
    static std::string url;

    NetworkChecker();
    ~NetworkChecker() override;

    /// One probe; the callback gets the result. canShowLabel shows the no-connection toast on a transport failure.
    void checkNetwork(Callback callback = {}, bool canShowLabel = false);

    void startChecking();
    void stopChecking();
    void deactivate() { stopChecking(); }

    /// Drops the checker and its timer and forgets the last result; for tests.
    static void resetForTests();

private:
    void init();
    void onTick();

    pf::Ref<RealTimer> _checkingTimer;
    struct Probe;
    /// The probes under way.
    std::vector<std::shared_ptr<Probe>> _probes;
    bool _isChecking = false;
};

} // namespace hd
