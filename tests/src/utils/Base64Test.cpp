#include "utils/Base64.h"

#include <gtest/gtest.h>

#include <string>

using hd::Base64;

namespace {

/// The characters 0 to 255 as UTF-8, the text that survives the codec whole.
std::string everyByteCharacter()
{
    std::string text;
    for (int code = 0; code < 256; ++code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

} // namespace

TEST(Base64Test, EncodesOneBytePerCharacter)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"Ж", "Fg=="},                // 0x416 keeps its low byte 0x16
        {"\xC3\xA9", "6Q=="},         // é, 0xE9, one byte, not its two UTF-8 bytes
        {"\xF0\x9F\x98\x80", "PQA="}, // beyond 16 bits: the low bytes of its two surrogate codes, 0xD83D 0xDE00
        {"\xFF", "/w=="},             // a byte that is not UTF-8 stands for itself
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(text), encoded) << text;
    }
}

TEST(Base64Test, BreaksLinesAfterEvery76Characters)
{
    const std::string full = Base64::Encode(std::string(57, 'x'));
    EXPECT_EQ(full.size(), 77u);
    EXPECT_EQ(full.back(), '\n');
    const std::string longer = Base64::Encode(std::string(58, 'x'));
    EXPECT_EQ(longer.size(), 81u);
    EXPECT_EQ(longer[76], '\n');
    EXPECT_EQ(longer.substr(77), "eA==");
    const std::string two = Base64::Encode(std::string(114, 'x'));
    EXPECT_EQ(two.size(), 154u);
    EXPECT_EQ(two[76], '\n');
    EXPECT_EQ(two[153], '\n');
}

TEST(Base64Test, DecodesSkippingWhatIsNotInTheAlphabet)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"QQ==", "A"},     {"QUI", "AB"},        {"Q", ""},        {"", ""}, {"QU\nJD", "ABC"},
        {" Q*Q=\t=", "A"}, {"6Q==", "\xC3\xA9"}, {"QUJDQ", "ABC"},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(Base64::Decode(text), decoded) << text;
    }
}

TEST(Base64Test, RoundTripOfCharactersBelow256)
{
    const std::string text = everyByteCharacter() + everyByteCharacter();
    const std::string encoded = Base64::Encode(text);
    EXPECT_NE(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(encoded), text);
}
