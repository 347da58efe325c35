/*
 * Turns text into Base64 and back, in two stages each way. Encode first reduces the UTF-8 text to
 * one byte per character, then packs each three bytes into four characters of the alphabet. Decode
 * maps the input to 6-bit values, regroups them by four and writes each resulting byte as a UTF-8
 * character. Malformed input is not reported on either side; it still gives some result.
 */
#include "utils/Base64.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hd {

namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int NOT_IN_ALPHABET = -1;

std::array<int, 256> decodingTable()
{
    std::array<int, 256> table{};
    table.fill(NOT_IN_ALPHABET);
    for (std::size_t index = 0; index < ALPHABET.size(); ++index) {
        // The cast keeps the index within 0 to 255 where char is signed.
        table[static_cast<unsigned char>(ALPHABET[index])] = static_cast<int>(index);
    }
    return table;
}

/// The length of the UTF-8 sequence that begins with lead, or 0 when lead cannot begin one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

/// The low bytes of the text's 16-bit character codes; a character beyond 16 bits is its two surrogate codes.
std::vector<std::uint8_t> lowBytesOf(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto lead = static_cast<unsigned char>(text[position]);
        const std::size_t length = sequenceLength(lead);
        bool valid = length > 0 && position + length <= text.size();
        // Strips the length marker from the lead: a two-byte lead keeps 5 bits, a three-byte lead
        // 4 and a four-byte lead 3. For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 =
        // 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t index = 1; valid && index < length; ++index) {
            const auto next = static_cast<unsigned char>(text[position + index]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead is consumed, so the bytes after it get their own chance to begin a
        // sequence.
        if (!valid) {
            bytes.push_back(lead);
            ++position;
            continue;
        }
        position += length;
        if (code > 0xFFFF) {
            // U+1F600 has the offset 0xF600 and the surrogates D83D DE00, so it leaves the bytes
            // 3D and 00.
            const std::uint32_t offset = code - 0x10000;
            bytes.push_back(static_cast<std::uint8_t>((0xD800 + (offset >> 10)) & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((0xDC00 + (offset & 0x3FF)) & 0xFF));
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    return bytes;
}

// Two bytes are enough for codes up to 0xFF: 0xE9 becomes C3 A9.
void appendCharacter(std::string& text, std::uint8_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
}

} // namespace

std::string Base64::Encode(std::string_view text)
{
    const std::vector<std::uint8_t> bytes = lowBytesOf(text);
    std::string out;
    // 57 bytes fill one line of 76 characters, hence one line break for each 57.
    out.reserve(bytes.size() * 4 / 3 + bytes.size() / 57 + 4);
    std::size_t lineLength = 0;
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        const std::size_t left = bytes.size() - index;
        // Missing bytes count as zero bits: a lone 'M' (0x4D) gives the indices 19 and 16, then
        // padding, so TQ==.
        const std::uint32_t group =
            (bytes[index] << 16) | (left > 1 ? bytes[index + 1] << 8 : 0) | (left > 2 ? bytes[index + 2] : 0);
        out += ALPHABET[(group >> 18) & 0x3F];
        out += ALPHABET[(group >> 12) & 0x3F];
        out += left > 1 ? ALPHABET[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? ALPHABET[group & 0x3F] : '=';
        lineLength += 4;
        if (lineLength == LINE_LENGTH) {
            out += '\n';
            lineLength = 0;
        }
    }
    return out;
}

std::string Base64::Decode(std::string_view text)
{
    static const std::array<int, 256> TABLE = decodingTable();
    std::vector<int> values;
    values.reserve(text.size());
    for (char character : text) {
        const int value = TABLE[static_cast<unsigned char>(character)];
        // Padding is dropped along with line breaks, so the end of the text shows only in how many
        // values are left. TQ== leaves 19 and 16, which give (19 << 2) | 1 = 77, 'M'.
        if (value != NOT_IN_ALPHABET) {
            values.push_back(value);
        }
    }
    std::string out;
    for (std::size_t index = 0; index + 1 < values.size(); index += 4) {
        appendCharacter(out, static_cast<std::uint8_t>((values[index] << 2) | (values[index + 1] >> 4)));
        if (index + 2 >= values.size()) {
            break;
        }
        appendCharacter(out, static_cast<std::uint8_t>(((values[index + 1] & 0xF) << 4) | (values[index + 2] >> 2)));
        if (index + 3 >= values.size()) {
            break;
        }
        appendCharacter(out, static_cast<std::uint8_t>(((values[index + 2] & 0x3) << 6) | values[index + 3]));
    }
    return out;
}

} // namespace hd
