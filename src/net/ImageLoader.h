#pragma once

#include "platform/core/Object.h"
#include "platform/display/Bitmap.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace pf {
class HttpRequest;
class Timer;
} // namespace pf

namespace hd {

/// One picture fetched from an address (players' and friends' pictures from the networks), decoded as JPEG, PNG or
/// GIF and handed to a callback; nothing it loads is ever run. Loads wait in a queue and are fetched one at a time;
/// with caching asked for, the bytes of an address are kept for the run and serve later requests for it.
///
/// A load that fails is tried again after a pause, holding its queue, and given up after MAX_TRIES tries without
/// its callback, so that a picture that never comes does not stop the pictures behind it. Only http and https
/// addresses are fetched, and only bytes that arrived and decode are cached. The networks' stub picture is never
/// fetched: the built-in picture answers for it at once.
class ImageLoader : public pf::Object {
public:
    using Callback = std::function<void(const pf::Bitmap& picture, const std::string& url)>;

    static constexpr double RETRY_MS = 100000;
    static constexpr int MAX_TRIES = 3;
    static constexpr std::string_view STUB = "stub_50x50.gif";

    /// Loads that wait their turn, the first being the one loading.
    class Queue {
    public:
        Queue(double retryMs, bool byteCache) : retryMs(retryMs), byteCache(byteCache) {}
        /// Appends the load and starts it when it is the only one.
        void add(pf::Ref<ImageLoader> load);
        void next();
        bool empty() const { return _loads.empty(); }
        std::size_t size() const { return _loads.size(); }
        void clear();

        const double retryMs;
        const bool byteCache;
        /// Told the address of a load whose callback failed; the queue goes on either way.
        std::function<void(const std::string&)> onCallbackFailure;

    private:
        std::deque<pf::Ref<ImageLoader>> _loads;
    };

    /// A load, made and logged; load() starts it outside any queue.
    ImageLoader(std::string url, Callback callback, bool cache = false);
    ~ImageLoader() override;

    /// Queues a load; an empty address queues nothing and a stub address is answered at once. onGiveUp runs instead
    /// of the callback when the load is given up.
    static void addLoading(const std::string& url, Callback callback, bool cache = false,
                           std::function<void()> onGiveUp = {});
    static Queue& queue();

    /// Starts the load outside the queue.
    void load();
    /// Stops the load and drops its callback.
    void dispose();

    const std::string& url() const { return _url; }
    int tries() const { return _tries; }
    /// The bytes that arrived, empty until then.
    const std::string& bytes() const { return _bytes; }

    static bool isStub(std::string_view url) { return url.find(STUB) != std::string_view::npos; }
    /// Forgets both the queue and the byte cache; for tests.
    static void resetForTests();

private:
    void start(Queue* owner);
    void fetch();
    void onReply(bool arrived, std::string body);
    void finish(const pf::Bitmap* picture);
    void deliver(const pf::Bitmap& picture);

    std::string _url;
    Callback _callback;
    std::function<void()> _onGiveUp;
    bool _cache = false;
    int _tries = 0;
    std::string _bytes;
    Queue* _queue = nullptr;
    pf::Ref<pf::HttpRequest> _request;
    pf::Ref<pf::Timer> _retry;
    bool _done = false;
};

} // namespace hd
