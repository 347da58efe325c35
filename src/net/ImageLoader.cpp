/*
 * Fetches queued pictures over HTTP one at a time and hands each decoded bitmap to its callback.
 * addLoading appends to the shared queue, whose front load runs start, fetch and onReply; finish
 * then reports the outcome and calls next, which starts the load behind it. An address whose bytes
 * are kept skips the fetch and is decoded again from those bytes. The queue moves on only through
 * finish, so a load waiting for a retry holds up the ones behind it.
 */
#include "net/ImageLoader.h"

#include "ui/MobileAvaLoader.h"
#include "utils/Log.h"

#include "platform/core/Timer.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/BitmapCodec.h"

#include <exception>
#include <map>
#include <span>

namespace hd {

namespace {

/// Address -> the load whose bytes serve it.
std::map<std::string, pf::Ref<ImageLoader>, std::less<>>& byteCache()
{
    static std::map<std::string, pf::Ref<ImageLoader>, std::less<>> cache;
    return cache;
}

std::optional<pf::Bitmap> decoded(const std::string& bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    return pf::BitmapCodec::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace

ImageLoader::ImageLoader(std::string url, Callback callback, bool cache)
    : _url(std::move(url)), _callback(std::move(callback)), _cache(cache)
{
    Log::add("ImageLoader:: url:: " + _url);
}

ImageLoader::~ImageLoader() = default;

ImageLoader::Queue& ImageLoader::queue()
{
    static Queue loads(RETRY_MS, true);
    return loads;
}

void ImageLoader::addLoading(const std::string& url, Callback callback, bool cache, std::function<void()> onGiveUp)
{
    if (url.empty()) {
        return;
    }
    if (isStub(url)) {
        Log::add("ImageLoader:: url:: " + url);
        if (callback) {
            callback(MobileAvaLoader::defaultAvatar(), url);
        }
        return;
    }
    pf::Ref<ImageLoader> load = pf::make<ImageLoader>(url, std::move(callback), cache);
    load->_onGiveUp = std::move(onGiveUp);
    queue().add(load);
}

void ImageLoader::Queue::add(pf::Ref<ImageLoader> load)
{
    _loads.push_back(load);
    // A size of 1 after the append means nothing was loading. Otherwise the load waits until next
    // brings it to the front.
    if (_loads.size() == 1) {
        load->start(this);
    }
}

void ImageLoader::Queue::next()
{
    // The finished load leaves first, so the new front is the one started. A cached load finishes
    // inside start and comes back here, so a run of cached loads nests these calls.
    if (!_loads.empty()) {
        _loads.pop_front();
    }
    if (!_loads.empty()) {
        _loads.front()->start(this);
    }
}

void ImageLoader::Queue::clear()
{
    // dispose does not call next, so no waiting load starts and the list does not change during
    // the loop.
    for (const pf::Ref<ImageLoader>& load : _loads) {
        load->dispose();
    }
    _loads.clear();
}

void ImageLoader::start(Queue* owner)
{
    _queue = owner;
    if (owner != nullptr && owner->byteCache) {
        auto cached = byteCache().find(_url);
        if (cached != byteCache().end() && cached->second.get() != this) {
            std::optional<pf::Bitmap> picture = decoded(cached->second->bytes());
            if (!picture) {
                byteCache().erase(cached);
                finish(nullptr);
                return;
            }
            finish(&*picture);
            return;
        }
        // The load is registered before its bytes arrive; finish takes it out again if it gives
        // up.
        if (_cache && cached == byteCache().end()) {
            byteCache()[_url] = self<ImageLoader>();
        }
    }
    fetch();
}

void ImageLoader::load()
{
    start(nullptr);
}

void ImageLoader::fetch()
{
    if (!pf::FormEncoding::splitAddress(_url)) {
        Log::w("ImageLoader:: not an http or https address");
        finish(nullptr);
        return;
    }
    ++_tries;
    _request = pf::HttpClient::instance().fetchBytes(
        _url, pf::weak(this, [](ImageLoader& loader, const pf::HttpResponse& reply) {
            loader._request.reset();
            loader.onReply(reply.ok(), reply.body);
        }));
}

void ImageLoader::onReply(bool arrived, std::string body)
{
    if (_done) {
        return;
    }
    std::optional<pf::Bitmap> picture = arrived ? decoded(body) : std::nullopt;
    if (picture) {
        // The bytes must be kept before finish, because finish starts the next load, which may ask
        // for the same address and read them from the cache.
        _bytes = std::move(body);
        finish(&*picture);
        return;
    }
    const double pause = _queue != nullptr ? _queue->retryMs : RETRY_MS;
    // An address that is no picture, or that failed MAX_TRIES times, is given up so that the queue goes on.
    if (!arrived && _tries < MAX_TRIES) {
        // fetch has already counted this try, so _tries is 1 or 2 here and the third failure gives
        // up. Bytes that arrived but do not decode are not asked for again.
        _retry = pf::Timer::after(pause, pf::weak(this, &ImageLoader::fetch));
        return;
    }
    Log::w("ImageLoader:: gave up after", _tries, "tries");
    finish(nullptr);
}

void ImageLoader::finish(const pf::Bitmap* picture)
{
    if (_done) {
        return;
    }
    // Set before any callback runs, so that a second call made from inside one returns at once.
    _done = true;
    if (picture == nullptr) {
        auto cached = byteCache().find(_url);
        // Only the load's own entry is removed; one that another load holds for the same address
        // stays.
        if (cached != byteCache().end() && cached->second.get() == this) {
            byteCache().erase(cached);
        }
        if (_onGiveUp) {
            std::function<void()> gaveUp = std::move(_onGiveUp);
            _onGiveUp = nullptr;
            gaveUp();
        }
    } else {
        // The load is still at the front while its callback runs, so a load queued from there
        // waits for next below.
        deliver(*picture);
    }
    // next drops the queue's reference, which may be the last one to this load.
    pf::Ref<ImageLoader> keepAlive = self<ImageLoader>();
    if (_queue != nullptr) {
        _queue->next();
    }
}

void ImageLoader::deliver(const pf::Bitmap& picture)
{
    if (!_callback) {
        return;
    }
    try {
        _callback(picture, _url);
    } catch (const std::exception&) {
        // A standard exception stops here, so finish still reaches next.
        if (_queue != nullptr && _queue->onCallbackFailure) {
            _queue->onCallbackFailure(_url);
        }
    }
}

void ImageLoader::dispose()
{
    _done = true;
    _callback = nullptr;
    _onGiveUp = nullptr;
    if (_request) {
        _request->cancel();
        _request.reset();
    }
    if (_retry) {
        _retry->stop();
        _retry.reset();
    }
}

void ImageLoader::resetForTests()
{
    queue().clear();
    byteCache().clear();
}

} // namespace hd
