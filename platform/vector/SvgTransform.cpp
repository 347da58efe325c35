/*
 * Converts between SVG text and Matrix values. parse cuts a transform list into items, collects
 * each item's arguments with nextNumber and folds the resulting matrices into one, while format
 * writes a matrix back as a single "matrix(...)" item. parseLength uses the same number scanner
 * for attribute values. Nothing is stored between calls: the scan position belongs to the caller
 * and moves forward through nextNumber.
 */
#include "platform/vector/SvgTransform.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace pf {

namespace {

constexpr double DEGREES = std::numbers::pi / 180;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

bool isNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

/// One item of a transform list with its arguments as the SVG grammar gives them.
Matrix itemMatrix(std::string_view name, const std::vector<double>& args)
{
    auto arg = [&](std::size_t i, double fallback) { return i < args.size() ? args[i] : fallback; };
    // Takes exactly six arguments, whereas the other items read the leading ones they need and
    // ignore extras.
    if (name == "matrix" && args.size() == 6) {
        return {args[0], args[1], args[2], args[3], args[4], args[5]};
    }
    if (name == "translate" && !args.empty()) {
        return Matrix::translation(args[0], arg(1, 0));
    }
    if (name == "scale" && !args.empty()) {
        // A single factor scales both axes: scale(2) becomes 2, 2.
        return Matrix::scaling(args[0], arg(1, args[0]));
    }
    if (name == "rotate" && !args.empty()) {
        double cx = arg(1, 0);
        double cy = arg(2, 0);
        // The left matrix of concatenated acts first: the centre moves to the origin, the turn
        // happens there, and the centre moves back. rotate(90 10 0) thus leaves the point (10, 0)
        // where it is.
        return Matrix::translation(-cx, -cy)
            .concatenated(Matrix::rotation(args[0] * DEGREES))
            .concatenated(Matrix::translation(cx, cy));
    }
    if (name == "skewX" && !args.empty()) {
        return {1, 0, std::tan(args[0] * DEGREES), 1, 0, 0};
    }
    if (name == "skewY" && !args.empty()) {
        return {1, std::tan(args[0] * DEGREES), 0, 1, 0, 0};
    }
    // The default matrix changes nothing, so parse can fold in an unknown item without harm.
    return {};
}

} // namespace

bool SvgTransform::nextNumber(std::string_view text, std::size_t& pos, double& value)
{
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    if (pos >= text.size() || !isNumberStart(text[pos])) {
        return false;
    }
    std::size_t start = pos;
    // from_chars rejects a leading plus sign, which SVG allows.
    if (text[pos] == '+') {
        ++start;
    }
    // Reading stops at the first character that cannot continue the number, so "10-5" yields 10
    // and then -5 without a separator. On failure `value` keeps its old content.
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc()) {
        return false;
    }
    pos = static_cast<std::size_t>(end - text.data());
    return true;
}

Matrix SvgTransform::parse(std::string_view text)
{
    Matrix result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (isBlank(text[pos]))) {
            ++pos;
        }
        std::size_t open = text.find('(', pos);
        // With no "(" this search starts at npos and finds nothing either. An incomplete item ends
        // the loop, and the items before it still count.
        std::size_t close = text.find(')', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            break;
        }
        std::string_view name = text.substr(pos, open - pos);
        while (!name.empty() && isBlank(name.back())) {
            name.remove_suffix(1);
        }
        std::string_view inner = text.substr(open + 1, close - open - 1);
        std::vector<double> args;
        std::size_t at = 0;
        double number = 0;
        // Ends at the first text that is no number: "translate(5 x 7)" collects only 5 and moves
        // by (5, 0).
        while (nextNumber(inner, at, number)) {
            args.push_back(number);
        }
        // Items apply right to left: the last one acts first on the element's own coordinates.
        result = itemMatrix(name, args).concatenated(result);
        pos = close + 1;
    }
    return result;
}

std::string SvgTransform::formatNumber(double value)
{
    // Rounding residue, such as the 6e-17 that a quarter turn leaves for a cosine, is written as a
    // plain zero.
    if (std::abs(value) < 1e-9) {
        return "0";
    }
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // adds no terminator, hence the string is built from both ends.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return "0";
    }
    return std::string(buffer, end);
}

std::string SvgTransform::format(const Matrix& m)
{
    return "matrix(" + formatNumber(m.a) + " " + formatNumber(m.b) + " " + formatNumber(m.c) + " " + formatNumber(m.d) +
           " " + formatNumber(m.tx) + " " + formatNumber(m.ty) + ")";
}

double SvgTransform::parseLength(std::string_view text, double fallback)
{
    std::size_t pos = 0;
    double value = 0;
    // The unit is not looked at: "50%" gives 50.
    return nextNumber(text, pos, value) ? value : fallback;
}

} // namespace pf
