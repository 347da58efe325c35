#include "platform/http/HttpRequest.h"

namespace pf {

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() = default;

void HttpRequest::cancel()
{
    if (_finished) {
        return;
    }
    // The client takes the callback out before it runs it, so this never destroys a call that is running.
    _cancelled = true;
    _finished = true;
    _callback = nullptr;
}

} // namespace pf
