/*
 * Probes an address over HTTP and publishes whether the game is online. A timer started with the
 * checker and outside callers both go through checkNetwork(), which races a request against a
 * watchdog. Whichever ends first settles the probe, stores the shared networkAvailable, runs the
 * caller's callback and then sends NET_CHECKED.
 */
#include "net/mobile/NetworkChecker.h"

#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/RealTimer.h"

#include "platform/core/Clock.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace hd {

namespace {

constexpr const char* DEFAULT_URL_SETTING = "probe_default_url";
constexpr const char* ONLINE_BODY = "1";

pf::Ref<NetworkChecker>& instanceSlot()
{
    static pf::Ref<NetworkChecker> checker;
    return checker;
}

// Raised by getInstance() around the construction. The constructor is public, so this flag is what
// makes it throw when it is called from elsewhere.
bool& constructing()
{
    static bool flag = false;
    return flag;
}

} // namespace

/// One probe under way: the first of its outcomes decides and the others find it settled. The checker holds it
/// until then; its request and watchdog only point to it.
struct NetworkChecker::Probe {
    bool settled = false;
    pf::Ref<pf::HttpRequest> request;
    pf::Ref<RealTimer> watchdog;
};

bool NetworkChecker::networkAvailable = false;
std::string NetworkChecker::url;

NetworkChecker& NetworkChecker::getInstance()
{
    if (!instanceSlot()) {
        // An address set beforehand wins; the deployment's default fills in for an empty one.
        if (url.empty()) {
            url = pf::DeploymentSettings::current().get(DEFAULT_URL_SETTING);
        }
        constructing() = true;
        instanceSlot() = pf::make<NetworkChecker>();
        constructing() = false;
        // Runs once the slot is filled, so a getInstance() call made from here on finds this
        // checker and does not build a second.
        instanceSlot()->init();
    }
    return *instanceSlot();
}

NetworkChecker::NetworkChecker()
{
    if (!constructing()) {
        throw std::logic_error("NetworkChecker is Singleton!");
    }
}

NetworkChecker::~NetworkChecker()
{
    if (_checkingTimer) {
        _checkingTimer->stop();
    }
}

void NetworkChecker::init()
{
    startChecking();
}

void NetworkChecker::startChecking()
{
    // A second start would replace the running timer, so it is ignored until stopChecking() clears
    // the flag.
    if (_isChecking) {
        return;
    }
    _isChecking = true;
    _checkingTimer = RealTimer::every(CHECK_TIME, pf::weak(this, &NetworkChecker::onTick));
}

void NetworkChecker::stopChecking()
{
    _isChecking = false;
    if (_checkingTimer) {
        _checkingTimer->stop();
    }
}

void NetworkChecker::onTick()
{
    checkNetwork();
}

void NetworkChecker::checkNetwork(Callback callback, bool canShowLabel)
{
    dispatchEventWith(std::string(NetworkEvent::STARTED_NET_CKECKING));
    auto held = std::make_shared<Probe>();
    _probes.push_back(held);
    // Holds the probe weakly: the probe owns the request and the watchdog, whose handlers hold
    // copies of this lambda, and a strong pointer would close a cycle. The strong reference is the
    // one in _probes.
    auto finish = [weakProbe = std::weak_ptr<Probe>(held), callback](NetworkChecker& checker, bool online) {
        std::shared_ptr<Probe> probe = weakProbe.lock();
        if (!probe || probe->settled) {
            return;
        }
        // Marked before the request is cancelled, so a handler run by the cancelling returns at
        // the test above. The local pointer keeps the probe alive after it leaves _probes.
        probe->settled = true;
        std::erase(checker._probes, probe);
        if (probe->watchdog) {
            probe->watchdog->stop();
        }
        if (probe->request) {
            probe->request->cancel();
        }
        probe->request.reset();
        probe->watchdog.reset();
        networkAvailable = online;
        int ticks = checker._checkingTimer ? checker._checkingTimer->currentCount() : 0;
        // Follows the timer's count, not the number of probes: counts 0, 5 and 10 give true, 7
        // gives false. A manual check takes the count of the moment.
        bool fifth = ticks % FIFTH_CHECK == 0;
        if (fifth) {
            Log::add("NetworkChecker:: networkAvailable", online);
        }
        if (callback) {
            callback(networkAvailable);
        }
        checker.dispatchEventWith(std::string(NetworkEvent::NET_CHECKED), false,
                                  Json{{"networkAvailable", networkAvailable}, {"isFifthCheckAtARow", fifth}});
    };
    // Set before the request starts, so that an early answer already has a watchdog to stop. A
    // timeout counts as offline and shows no toast.
    held->watchdog = RealTimer::after(
        TIME_FOR_CHECKING, pf::weak(this, [finish](NetworkChecker& checker) mutable { finish(checker, false); }));
    // The changing time makes each address differ, so a cached answer to an earlier probe does not
    // match it.
    std::string address = url + "?v=" + std::to_string(pf::Clock::instance().wallMilliseconds());
    held->request = pf::HttpClient::instance().get(
        address,
        pf::weak(this, [finish, canShowLabel](NetworkChecker& checker, const pf::HttpResponse& response) mutable {
            // The body must match exactly: "1" is online, while "1" with a line break, or a login
            // page served in its place, is offline without a toast.
            if (response.ok()) {
                finish(checker, response.body == ONLINE_BODY);
                return;
            }
            Log::e("Network Check FAILED: IOErrorEvent", std::string(pf::toString(response.error)));
            if (canShowLabel && ConnectionLinks::showToast) {
                ConnectionLinks::showToast(LangManager::get("no_conn_label"), true);
            }
            finish(checker, false);
        }));
}

void NetworkChecker::resetForTests()
{
    instanceSlot().reset();
    networkAvailable = false;
    url.clear();
}

} // namespace hd
