/*
 * Hashes bytes through OpenSSL and converts between raw bytes and hexadecimal text. Both digest
 * methods hand their algorithm to one helper, which hashes in a single call and spells out the
 * result; the way back from text to bytes is separate and takes digits of either case.
 */
#include "utils/Digest.h"

#include <openssl/evp.h>

#include <array>

namespace hd {

namespace {

std::string hexOf(const unsigned char* bytes, unsigned count)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (unsigned i = 0; i < count; ++i) {
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 0x0f];
    }
    return text;
}

std::string digestHex(const EVP_MD* kind, std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    // A failure gives an empty text, which no successful digest can be. OpenSSL sets length to the
    // bytes it wrote: 16 for MD5, 20 for SHA-1.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, kind, nullptr) != 1) {
        return {};
    }
    return hexOf(digest.data(), length);
}

int digitValue(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string Digest::md5Hex(std::string_view bytes)
{
    return digestHex(EVP_md5(), bytes);
}

std::string Digest::sha1Hex(std::string_view bytes)
{
    return digestHex(EVP_sha1(), bytes);
}

std::optional<std::string> Digest::bytesOfHex(std::string_view hex)
{
    if (hex.empty() || hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digitValue(hex[i]);
        int low = digitValue(hex[i + 1]);
        // One bad digit discards the pairs already read, so the caller gets no partial result.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace hd
