#pragma once

#include "platform/core/Object.h"
#include "platform/http/FormEncoding.h"

#include <cstddef>
#include <deque>
#include <string>

namespace hd {

/// The queue of the studio statistics requests: first in, first out, one under way at a time. The end of a request,
/// answered or failed, starts the next; nothing is repeated and no reply is read.
class StatLoader : public pf::Object {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;

    static pf::Ref<StatLoader> instance();

    /// Queues a form POST of the variables to the address; it starts at once when nothing else is under way.
    void load(std::string address, pf::HttpFields variables);

    /// Requests not yet started.
    std::size_t waiting() const { return _queue.size(); }
    bool busy() const { return _busy; }

    void setTimeoutMs(int timeoutMs) { _timeoutMs = timeoutMs; }

    /// Forgets the instance and its queue; for tests.
    static void resetForTests();

private:
    struct Request {
        std::string address;
        pf::HttpFields variables;
    };

    void next();
    void onDone();

    std::deque<Request> _queue;
    bool _busy = false;
    int _timeoutMs = DEFAULT_TIMEOUT_MS;
};

} // namespace hd
