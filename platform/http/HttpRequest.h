#pragma once

#include "platform/core/Object.h"
#include "platform/http/HttpResponse.h"

#include <functional>

namespace pf {

class HttpClient;

/// One exchange under way, as HttpClient hands it out. Its callback runs once, from a later HttpClient::poll(), unless
/// the request was cancelled first: a cancelled request never calls back. Dropping the reference does not cancel it.
class HttpRequest : public Object {
public:
    HttpRequest();
    ~HttpRequest() override;

    /// Stops the exchange and forgets its callback; nothing more happens for it. Safe to call at any time, also from
    /// inside a callback and after the end.
    void cancel();

    bool cancelled() const { return _cancelled; }
    /// True once the callback has run or the request was cancelled.
    bool finished() const { return _finished; }

private:
    friend class HttpClient;

    std::function<void(const HttpResponse&)> _callback;
    bool _cancelled = false;
    bool _finished = false;
};

} // namespace pf
