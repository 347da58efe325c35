#pragma once

#include "platform/core/Geometry.h"

#include <string>
#include <string_view>

namespace pf {

/// SVG transform lists and the numbers in attribute texts. Layouts read the placement of their parts from these, and
/// keyframes write transforms back as text.
class SvgTransform {
public:
    /// The matrix of a transform list such as "translate(20 8) scale(.5)". Unknown or broken items are skipped.
    static Matrix parse(std::string_view text);

    /// A matrix as a transform list.
    static std::string format(const Matrix& matrix);

    /// A number as short text that reads back to the same value.
    static std::string formatNumber(double value);

    /// A length attribute: the leading number of "12", "12px" or "12.5"; `fallback` when there is none.
    static double parseLength(std::string_view text, double fallback = 0);

    /// Reads the next number from `text` at `pos`, skipping blanks and commas before it; false at the end.
    static bool nextNumber(std::string_view text, std::size_t& pos, double& value);
};

} // namespace pf
