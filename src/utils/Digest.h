#pragma once

#include <string>
#include <string_view>

namespace hd {

/// Digests that the game's peers ask for: the signatures of requests and the ids sent to analytics.
class Digest {
public:
    /// The MD5 of the bytes, as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view bytes);
};

} // namespace hd
