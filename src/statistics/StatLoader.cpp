/*
 * Posts queued requests one at a time, in the order they were given. A reply's content is not
 * looked at; its arrival just starts the next request, until the queue is empty and the loader is
 * idle again.
 */
#include "statistics/StatLoader.h"

#include "platform/core/Bind.h"
#include "platform/http/HttpClient.h"

namespace hd {

namespace {

pf::Ref<StatLoader>& instanceRef()
{
    static pf::Ref<StatLoader> instance;
    return instance;
}

} // namespace

pf::Ref<StatLoader> StatLoader::instance()
{
    pf::Ref<StatLoader>& instance = instanceRef();
    if (!instance) {
        instance = pf::make<StatLoader>();
    }
    return instance;
}

void StatLoader::load(std::string address, pf::HttpFields variables)
{
    _queue.push_back({std::move(address), std::move(variables)});
    // While a request is out, a new one only waits in the queue.
    if (!_busy) {
        next();
    }
}

void StatLoader::resetForTests()
{
    instanceRef().reset();
}

void StatLoader::next()
{
    if (_queue.empty()) {
        _busy = false;
        return;
    }
    Request request = std::move(_queue.front());
    _queue.pop_front();
    // Set before posting, so a load() made during the post cannot start a second request.
    _busy = true;
    pf::HttpOptions options;
    options.timeoutMs = _timeoutMs;
    pf::HttpClient::instance().postForm(
        request.address, request.variables,
        pf::weak(this, [](StatLoader& loader, const pf::HttpResponse&) { loader.onDone(); }), options);
}

void StatLoader::onDone()
{
    next();
}

} // namespace hd
