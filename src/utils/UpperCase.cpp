#include "utils/UpperCase.h"

#include <cctype>

namespace hd {

std::string upperCase(const std::string& text)
{
    // In UTF-8, а to п are D0 B0 to D0 BF, р to я D1 80 to D1 8F and ё D1 91; their capitals are D0 90 to D0 AF
    // and D0 81.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(std::toupper(c));
            continue;
        }
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xD0 && next >= 0xB0 && next <= 0xBF) {
            out += static_cast<char>(0xD0);
            out += static_cast<char>(next - 0x20);
            ++i;
        } else if (c == 0xD1 && next >= 0x80 && next <= 0x8F) {
            out += static_cast<char>(0xD0);
            out += static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xD1 && next == 0x91) {
            out += static_cast<char>(0xD0);
            out += static_cast<char>(0x81);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace hd
