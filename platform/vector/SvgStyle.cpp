/*
 * Reads presentation properties from SVG elements and turns colour texts into numbers. A lookup on
 * one element tries its style attribute and then the attribute of the property's own name; the
 * inherited lookup repeats that from the element up through its ancestors. Values come back as
 * trimmed copies, and the colour parser takes such a text and packs it as 0xRRGGBB without alpha.
 */
#include "platform/vector/SvgStyle.h"

#include "platform/vector/SvgTransform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace pf {

namespace {

std::string_view trim(std::string_view text)
{
    // The cast matters because isspace is undefined for negative char values, which bytes of UTF-8
    // text can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array NAMED_COLORS = {
    NamedColor{"black", 0x000000}, NamedColor{"white", 0xffffff}, NamedColor{"red", 0xff0000},
    NamedColor{"green", 0x008000}, NamedColor{"blue", 0x0000ff},  NamedColor{"yellow", 0xffff00},
    NamedColor{"gray", 0x808080},  NamedColor{"grey", 0x808080},  NamedColor{"orange", 0xffa500},
};

} // namespace

std::optional<std::string> SvgStyle::own(pugi::xml_node element, std::string_view property)
{
    std::string_view style = element.attribute("style").as_string();
    // Takes one declaration per pass. For "fill:red; stroke : #fff" and the property stroke, the
    // first pass cuts off "fill:red", and the second trims the name to "stroke" and returns
    // "#fff". Without a closing semicolon the rest of the text is the last declaration.
    while (!style.empty()) {
        std::size_t end = style.find(';');
        std::string_view declaration = style.substr(0, end);
        style = end == std::string_view::npos ? std::string_view() : style.substr(end + 1);
        std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos && trim(declaration.substr(0, colon)) == property) {
            return std::string(trim(declaration.substr(colon + 1)));
        }
    }
    // A string_view need not end in a null, so a temporary string supplies the C string. An
    // attribute that is present but empty gives an empty string, not nullopt.
    if (pugi::xml_attribute attribute = element.attribute(std::string(property).c_str())) {
        return std::string(trim(attribute.as_string()));
    }
    return std::nullopt;
}

std::optional<std::string> SvgStyle::inherited(pugi::xml_node element, std::string_view property)
{
    // The walk ends at the document node, which is not an element. An explicit "inherit" counts as
    // no value here, so the search goes on to the parent.
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
        if (auto value = own(node, property); value && *value != "inherit") {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> SvgStyle::parseColor(std::string_view text)
{
    text = trim(text);
    if (text.starts_with('#')) {
        std::string_view digits = text.substr(1);
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Rejects a lone "#", a value too large for 32 bits and any trailing character that is not
        // a hex digit.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        // Multiplying by 0x11 doubles a hex digit, so "#fa0" gives ff, aa and 00, packed as
        // 0xffaa00.
        if (digits.size() == 3) {
            std::uint32_t r = (value >> 8) & 0xf;
            std::uint32_t g = (value >> 4) & 0xf;
            std::uint32_t b = value & 0xf;
            return (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
        }
        return digits.size() == 6 ? std::optional<std::uint32_t>(value) : std::nullopt;
    }
    if (text.starts_with("rgb(")) {
        std::size_t pos = 4;
        double channels[3] = {0, 0, 0};
        for (double& channel : channels) {
            if (!SvgTransform::nextNumber(text, pos, channel)) {
                return std::nullopt;
            }
            // Percentages are scaled to 0..255 before rounding: 50% becomes 127.5 and then 128.
            // Values outside the range are clamped below, so 300 ends as 255.
            if (pos < text.size() && text[pos] == '%') {
                channel = channel * 255 / 100;
                ++pos;
            }
        }
        auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
        return byte(channels[0]) << 16 | byte(channels[1]) << 8 | byte(channels[2]);
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (named.name == text) {
            return named.rgb;
        }
    }
    return std::nullopt;
}

} // namespace pf
