#pragma once

#include <cstdint>
#include <string_view>

namespace hd {

/// The CRC-32 of zlib and PNG: reflected polynomial 0xEDB88320, register preset to all ones, result inverted.
class CRC32 {
public:
    CRC32() = delete;

    static std::uint32_t checkSum(std::string_view bytes);
};

} // namespace hd
