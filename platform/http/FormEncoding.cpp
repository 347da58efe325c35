/*
 * Turns form fields into percent-encoded text and back, and uses libcurl's URL parser to extend or
 * take apart addresses. Encoding and decoding work byte by byte, so UTF-8 text passes through
 * without being interpreted. The query builder relies on the encoder for its escaping and leaves
 * curl to place the result in the address. No state is kept between calls: each address function
 * makes its own curl handle, which is released on every return path.
 */
#include "platform/http/FormEncoding.h"

#include <curl/curl.h>
#include <memory>

namespace pf::FormEncoding {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (char c : text) {
        // Where char is signed, a byte above 0x7F is negative, and shifting it would index outside
        // HEX. As unsigned, the UTF-8 bytes C3 A9 become "%C3%A9".
        auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
            continue;
        }
        out += '%';
        out += HEX[byte >> 4];
        out += HEX[byte & 0x0f];
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        // Both digits must lie inside the text. A cut-off or malformed escape such as "%4" or
        // "%zz" is kept literally, while "%41" gives 4 * 16 + 1 = 65, "A".
        if (c == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

std::string encode(const HttpFields& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) {
            out += '&';
        }
        appendEscaped(out, name);
        out += '=';
        appendEscaped(out, value);
    }
    return out;
}

HttpFields decode(std::string_view text)
{
    HttpFields fields;
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (pair.empty()) {
            continue;
        }
        // The pair is split before unescaping, so an escaped %26 or %3D stays part of its name or
        // value. Only the first "=" separates: "a=b=c" gives "a" and "b=c".
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            fields.emplace_back(unescape(pair), std::string());
        } else {
            fields.emplace_back(unescape(pair.substr(0, equals)), unescape(pair.substr(equals + 1)));
        }
    }
    return fields;
}

std::string appendQuery(std::string_view url, const HttpFields& fields)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    std::string text(url);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    std::string query = encode(fields);
    // The fields are already escaped, so CURLU_URLENCODE is left out; with it, "%20" would be
    // escaped a second time. With no fields the query is left alone.
    if (!query.empty() && curl_url_set(handle.get(), CURLUPART_QUERY, query.c_str(), CURLU_APPENDQUERY) != CURLUE_OK) {
        return {};
    }
    char* full = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) {
        return {};
    }
    std::string result = full;
    // curl allocated this string, so it must go back through curl_free once copied.
    curl_free(full);
    return result;
}

namespace {

// A part the address lacks and a failed read both give an empty string.
std::string urlPart(CURLU* handle, CURLUPart part, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return {};
    }
    std::string result = value;
    curl_free(value);
    return result;
}

std::string lowered(std::string text)
{
    // Changes ASCII letters only, whatever the locale.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::optional<AddressParts> splitAddress(std::string_view url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    std::string text(url);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    AddressParts parts;
    parts.scheme = lowered(urlPart(handle.get(), CURLUPART_SCHEME));
    if (parts.scheme != "http" && parts.scheme != "https") {
        return std::nullopt;
    }
    parts.host = lowered(urlPart(handle.get(), CURLUPART_HOST));
    // With this flag curl reports the scheme's port when none is written, such as 443 for https.
    const std::string port = urlPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    parts.port = port.empty() ? 0 : std::stoi(port);
    std::string path = urlPart(handle.get(), CURLUPART_PATH);
    parts.path = path.empty() ? std::string(1, '/') : std::move(path);
    return parts;
}

} // namespace pf::FormEncoding
