#include "platform/vector/VectorPart.h"

#include "platform/vector/VectorSymbol.h"

#include <cmath>
#include <numbers>

namespace pf {

namespace {

/// How deep filters of parts inside parts are counted.
constexpr int FILTER_DEPTH = 2;

} // namespace

double VectorPart::scaleX() const
{
    return std::hypot(_matrix.a, _matrix.b);
}

double VectorPart::scaleY() const
{
    double scale = std::hypot(_matrix.c, _matrix.d);
    // A mirrored part reports its mirror on the vertical scale, its rotation taken from the horizontal axis.
    return _matrix.a * _matrix.d - _matrix.b * _matrix.c < 0 ? -scale : scale;
}

double VectorPart::rotation() const
{
    return std::atan2(_matrix.b, _matrix.a) * 180 / std::numbers::pi;
}

Rectangle VectorPart::localBounds() const
{
    if (_box) {
        return *_box;
    }
    std::shared_ptr<VectorSymbol> drawn = symbol();
    return drawn ? drawn->bounds(true) : Rectangle();
}

std::shared_ptr<VectorSymbol> VectorPart::symbol() const
{
    if (_kind == Kind::TextField || _kind == Kind::PlaceHolder || !_drawn) {
        return nullptr;
    }
    if (!_symbol) {
        _symbol = std::make_shared<VectorSymbol>(_document, _drawn);
    }
    return _symbol;
}

double VectorPart::filterMargin(int depth) const
{
    double margin = _filters.margin();
    if (depth < FILTER_DEPTH) {
        if (std::shared_ptr<VectorSymbol> drawn = symbol()) {
            margin += drawn->partsFilterMargin(depth);
        }
    }
    return margin;
}

} // namespace pf
