#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

/// Why an exchange ended without a reply. A reply with any HTTP status is not an error, except for fetchBytes, which
/// wants a picture and reports a status outside 200-299 as Io.
enum class HttpError {
    None,
    /// Reading or writing on this side failed, or the server refused the resource.
    Io,
    /// The server could not be reached or broke off the exchange.
    Network,
    /// The connection could not be made secure: a certificate that does not verify, a failed handshake.
    Security,
    Timeout,
    /// The reply was longer than the request's limit.
    TooLarge,
    Cancelled,
    /// Empty, malformed, or of a scheme other than http and https. Such a request never opens a socket.
    BadAddress,
};

std::string_view toString(HttpError error);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// What one exchange gave: the reply's status, body and headers, or why there is none.
struct HttpResponse {
    int status = 0;
    std::string body;
    /// The headers of the last reply, after redirects, in the order they came.
    HttpHeaders headers;
    HttpError error = HttpError::None;
    /// A description of the failure for the log; it never holds the address's query.
    std::string message;

    bool ok() const { return error == HttpError::None; }
    /// The first header of that name, compared without case; empty when there is none.
    std::string header(std::string_view name) const;
};

} // namespace pf
