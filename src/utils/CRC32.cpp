/*
 * Computes a CRC-32 one byte at a time through a table of 256 entries, which is built on the first
 * call and shared by later ones.
 */
#include "utils/CRC32.h"

#include <array>

namespace hd {

namespace {

constexpr std::uint32_t POLYNOMIAL = 0xEDB88320u;

const std::array<std::uint32_t, 256>& table()
{
    static const std::array<std::uint32_t, 256> built = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t index = 0; index < entries.size(); ++index) {
            std::uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit) {
                // The register shifts right, so the bit that falls out at the low end decides
                // whether the polynomial is mixed in.
                value = (value & 1u) != 0 ? POLYNOMIAL ^ (value >> 1) : value >> 1;
            }
            entries[index] = value;
        }
        return entries;
    }();
    return built;
}

} // namespace

std::uint32_t CRC32::checkSum(std::string_view bytes)
{
    const auto& entries = table();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc = entries[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    // Empty input gives 0, since the preset and this inversion cancel out.
    return crc ^ 0xFFFFFFFFu;
}

} // namespace hd
