#pragma once

#include <string>
#include <string_view>

namespace hd {

/// The text codec of the server link's envelope: Base64 with the standard alphabet over one byte per character.
///
/// A character gives the low 8 bits of its 16-bit code, so a text of characters below 256 survives the round trip and
/// others lose their high bits; the text is not turned into UTF-8 bytes first. Texts are UTF-8 on both sides: Encode
/// reads characters from UTF-8 (a byte that is not UTF-8 counts as the character of that code), Decode gives each
/// byte as the character of that code, written as UTF-8. The output of Encode breaks its lines after every 76
/// characters, the last line included when it is full.
class Base64 {
public:
    static constexpr std::size_t LINE_LENGTH = 76;

    static std::string Encode(std::string_view text);
    /// Reads only characters of the alphabet and skips all others; stops at the end, when fewer than two remain, or
    /// after a group that lacks its third or fourth character.
    static std::string Decode(std::string_view text);
};

} // namespace hd
