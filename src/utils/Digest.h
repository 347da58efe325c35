#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// The digests that requests and analytics carry: signatures, tags and device fingerprints, each as lower-case
/// hexadecimal text.
class Digest {
public:
    static std::string md5Hex(std::string_view bytes);
    static std::string sha1Hex(std::string_view bytes);
    /// The bytes that pairs of hexadecimal digits stand for; nothing when the text is not such pairs.
    static std::optional<std::string> bytesOfHex(std::string_view hex);
};

} // namespace hd
