#include "utils/Digest.h"

#include <openssl/evp.h>

#include <array>

namespace hd {

std::string Digest::md5Hex(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int index = 0; index < length; ++index) {
        hex += HEX[digest[index] >> 4];
        hex += HEX[digest[index] & 0xF];
    }
    return hex;
}

} // namespace hd
