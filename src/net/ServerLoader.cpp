/*
 * Sends one request to the server and reports its outcome at most once, through the callback or
 * the error callback. construct puts the loader in the running list, starts a timer and sends; the
 * response goes to onComplete or onFailure, and the latter sends again while tries remain.
 * Success, failure and timeout all pass through end, which stops the timer and any open request
 * and takes the loader off the list.
 */
#include "net/ServerLoader.h"

#include "net/ConnectionLinks.h"
#include "net/IpManager.h"
#include "utils/Base64.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"
#include "utils/RealTimer.h"
#include "utils/TimeoutUtil.h"
#include "utils/VersionGame.h"

#include "platform/core/Diagnostics.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace hd {

namespace {

constexpr const char* DEBUG_QUERY = "?XDEBUG_SESSION_START=netbeans-xdebug";
constexpr const char* SERVER_RESPONSE = "server_response";
constexpr const char* ERROR_REPLY = "error";

std::vector<pf::Ref<ServerLoader>>& runningLoaders()
{
    static std::vector<pf::Ref<ServerLoader>> loaders;
    return loaders;
}

void trackError(const std::string& detail)
{
    if (ConnectionLinks::trackError) {
        ConnectionLinks::trackError(SERVER_RESPONSE, detail);
    }
}

/// A reply the game can use: a JSON object.
bool usable(const std::string& reply)
{
    if (reply.empty() || reply == ERROR_REPLY) {
        return false;
    }
    // An array, a number or plain text is refused even when it is valid JSON.
    return JsonRead::parse(reply).is_object();
}

} // namespace

ServerLoader::ServerLoader(std::string url, Callback callBack, pf::HttpFields params, std::string method,
                           ErrorCallback errorCallBack)
    : _url(std::move(url)),
      _fields(std::move(params)),
      _method(std::move(method)),
      _callBack(std::move(callBack)),
      _errorCallBack(std::move(errorCallBack))
{
}

ServerLoader::~ServerLoader()
{
    if (_loader) {
        _loader->cancel();
    }
}

void ServerLoader::construct()
{
    if (!_url.empty() && IpManager::isLocal()) {
        _url += DEBUG_QUERY;
    }
    // The list's reference keeps the loader alive while it runs, even if the caller keeps none.
    runningLoaders().push_back(self<ServerLoader>());
    // Started once and not renewed by send, so this one limit covers all the tries together.
    _pingTimer = RealTimer::after(TIME_FOR_PING, pf::weak(this, &ServerLoader::onPingTimeout));
    send();
}

std::size_t ServerLoader::running()
{
    return runningLoaders().size();
}

void ServerLoader::cancelAll()
{
    // end erases from the running list, so the loop walks a list of its own, which also holds the
    // references. With the callbacks cleared first, nobody is told of the cancelling.
    std::vector<pf::Ref<ServerLoader>> loaders = std::move(runningLoaders());
    runningLoaders().clear();
    for (const auto& loader : loaders) {
        loader->_callBack = {};
        loader->_errorCallBack = {};
        loader->end();
    }
}

void ServerLoader::send()
{
    // With an empty address nothing is sent, and the loader stays in the list until the ping timer
    // fails it or cancelAll ends it.
    if (_finished || _url.empty()) {
        return;
    }
    auto done = pf::weak(this, [](ServerLoader& loader, const pf::HttpResponse& response) {
        if (response.ok()) {
            loader.onComplete(response);
        } else {
            loader.onFailure(response);
        }
    });
    pf::HttpClient& client = pf::HttpClient::instance();
    _loader = _method == "get" ? client.get(pf::FormEncoding::appendQuery(_url, _fields), done)
                               : client.postForm(_url, _fields, done);
}

void ServerLoader::onComplete(const pf::HttpResponse& response)
{
    if (_finished) {
        return;
    }
    // Dropped here so that end does not cancel a request that has already been answered.
    _loader.reset();
    if (response.body.empty()) {
        onEmptyReply();
        return;
    }
    std::string reply = VersionGame::SECURE ? Base64::Decode(response.body) : response.body;
    // The callbacks move to locals because end may release the list's last reference. The code
    // after it uses no members, and a callback that starts a new request finds this loader already
    // off the list.
    Callback callBack = std::move(_callBack);
    ErrorCallback errorCallBack = std::move(_errorCallBack);
    end();
    if (!usable(reply)) {
        Log::w("ServerLoader:: the reply is no usable answer");
        if (errorCallBack) {
            errorCallBack();
        }
        return;
    }
    if (!callBack) {
        return;
    }
    try {
        callBack(reply);
    } catch (const std::exception& error) {
        // An exception from the callback is logged and tracked, but the error callback does not
        // run for it.
        Log::e("endRequest:", error.what());
        trackError(error.what());
        if (pf::strictCallbacks()) {
            throw;
        }
    }
}

void ServerLoader::onEmptyReply()
{
    Log::add("Response complete, data is empty.");
    if (ConnectionLinks::setRootTouchable) {
        ConnectionLinks::setRootTouchable(true);
    }
    if (ConnectionLinks::mapIsInited && ConnectionLinks::mapIsInited()) {
        ConnectionLinks::call(ConnectionLinks::unfreezeMap);
    }
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
    // An empty body counts as a final failure and is not sent again, unlike a failed response.
    fail();
}

void ServerLoader::onFailure(const pf::HttpResponse& response)
{
    if (_finished) {
        return;
    }
    _loader.reset();
    ++_tries;
    // The failure just received is counted already, so MAX_TRIES is the total number of sends, the
    // first included. Only the last failure is tracked.
    if (_tries < MAX_TRIES) {
        TimeoutUtil::timeout(RETRY_FRAMES, this, &ServerLoader::send);
        return;
    }
    trackError(std::string(pf::toString(response.error)));
    fail();
}

void ServerLoader::onPingTimeout()
{
    if (_finished) {
        return;
    }
    Log::add("ServerLoader onPingTimeout::");
    trackError("ping_timeout");
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
    fail();
}

void ServerLoader::fail()
{
    // Taken out before end and run after it, so that the error callback sees the loader finished.
    ErrorCallback errorCallBack = std::move(_errorCallBack);
    _callBack = {};
    end();
    if (errorCallBack) {
        errorCallBack();
    }
}

void ServerLoader::end()
{
    if (_finished) {
        return;
    }
    // Set before the clean-up, so a late response, timeout or repeated send returns at its own
    // check.
    _finished = true;
    if (_pingTimer) {
        _pingTimer->stop();
        _pingTimer.reset();
    }
    if (_loader) {
        _loader->cancel();
        _loader.reset();
    }
    TimeoutUtil::clearQueue(this);
    // The list may hold the last reference: keep this alive until the caller is done with it.
    pf::Ref<ServerLoader> alive = self<ServerLoader>();
    auto& loaders = runningLoaders();
    loaders.erase(std::remove(loaders.begin(), loaders.end(), alive), loaders.end());
}

} // namespace hd
