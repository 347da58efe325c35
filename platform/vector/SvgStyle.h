#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// Presentation properties as SVG gives them: from a `style` declaration or an attribute of the element, else from
/// the nearest group around it. Layout code reads text formats and visibility through it.
class SvgStyle {
public:
    /// The property on the element itself (its `style` first, then the attribute); empty when it has none.
    static std::optional<std::string> own(pugi::xml_node element, std::string_view property);

    /// The property on the element or the nearest ancestor that gives it.
    static std::optional<std::string> inherited(pugi::xml_node element, std::string_view property);

    /// A colour as 0xRRGGBB: "#rgb", "#rrggbb", "rgb(r, g, b)" or a few names; empty for "none" and unknown text.
    static std::optional<std::uint32_t> parseColor(std::string_view text);
};

} // namespace pf
