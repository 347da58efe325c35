#include "net/socialapi/Networks/SocApiNetwork.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <vector>

namespace hd {

namespace {

std::string md5Hex(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int index = 0; index < length; ++index) {
        hex += HEX[digest[index] >> 4];
        hex += HEX[digest[index] & 0xF];
    }
    return hex;
}

} // namespace

std::string SocApiNetwork::plainText(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return JsonRead::toText(value);
    }
    if (value.is_null()) {
        return "null";
    }
    return JsonRead::dump(value);
}

std::string SocApiNetwork::signatureOf(const Json& request, std::string_view suffix)
{
    std::vector<std::string> pairs;
    if (request.is_object()) {
        for (const auto& [key, value] : request.items()) {
            pairs.push_back(key + "=" + plainText(value));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& pair : pairs) {
        text += pair;
    }
    text += suffix;
    return md5Hex(text);
}

} // namespace hd
