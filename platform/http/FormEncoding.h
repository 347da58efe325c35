#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

/// Fields of a form or a query, in order; a name may come more than once.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

/// The URL form encoding (application/x-www-form-urlencoded) and the address helpers built on it.
namespace FormEncoding {

/// "name=value" pairs joined by "&", every byte outside the unreserved set percent-encoded.
std::string encode(const HttpFields& fields);

/// Reads "name=value&..." text, such as a query or the fragment of a login's redirect: "+" is a space and %XX a byte.
/// A pair without "=" has an empty value; empty pairs are skipped.
HttpFields decode(std::string_view text);

/// The address with the fields added to its query (after any query it has), or empty when it is no valid address.
std::string appendQuery(std::string_view url, const HttpFields& fields);

/// The parts of an http or https address as curl's URL parser reads them: the scheme and host in lower case, the port
/// (the scheme's own when the address names none) and the path ("/" at least).
struct AddressParts {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;
};

/// The parts of an address, or nothing when it is no valid http or https address.
std::optional<AddressParts> splitAddress(std::string_view url);

} // namespace FormEncoding

} // namespace pf
