#pragma once

#include "platform/core/Geometry.h"
#include "platform/vector/TextRaster.h"
#include "platform/vector/VectorFilters.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>

namespace pf {

class SvgDocument;
class VectorSymbol;

/// A text field of a layout: the box it fills, in its own coordinates, its words and how they look.
struct VectorTextField {
    std::string text;
    /// `data-box`: x, y, width, height.
    Rectangle box;
    /// Font, size, weight, colour, alignment and outline as the layout gives them; glow and shadow from its filters.
    TextStyle style;
    /// The format's horizontal alignment by name: its `text-align` ("left", "center", "right", "justify", ...), or,
    /// without one, "left", "center" or "right" after its `text-anchor`.
    std::string alignment;
};

/// A named part of a layout symbol on one frame, as the code that builds screens sees it: what kind of thing it is,
/// its class, where it stands in the symbol and how large it is there. Parts are made by VectorSymbol.
class VectorPart {
public:
    enum class Kind {
        TextField,   ///< a named <text>
        PlaceHolder, ///< a named <rect>: a box that is never drawn
        Symbol,      ///< a named <use>: an instance of what it uses
        Group,       ///< a named <g>: a nested symbol with parts and frames of its own
        Shape,       ///< any other named element: drawn as one picture
    };

    const std::string& name() const { return _name; }
    Kind kind() const { return _kind; }
    /// The qualified class name: `data-class`, PlaceHolder for placeholders, or the generic name of its kind.
    const std::string& className() const { return _className; }
    /// `data-base` of its class; empty for none.
    const std::string& baseClass() const { return _baseClass; }

    /// From the part's coordinates to the symbol's, on the symbol's current frame. For text fields and placeholders
    /// the part's origin is the top-left corner of its box.
    const Matrix& matrix() const { return _matrix; }
    double x() const { return _matrix.tx; }
    double y() const { return _matrix.ty; }
    double scaleX() const;
    double scaleY() const;
    /// Degrees, clockwise.
    double rotation() const;

    /// The part's box in its own coordinates, and in the symbol's.
    Rectangle localBounds() const;
    Rectangle bounds() const { return _matrix.transformRect(localBounds()); }
    double width() const { return bounds().width; }
    double height() const { return bounds().height; }

    bool visible() const { return _visible; }
    double alpha() const { return _alpha; }

    /// Only for text fields.
    const std::optional<VectorTextField>& textField() const { return _textField; }
    const VectorFilters& filters() const { return _filters; }

    /// What the part draws, as a symbol of its own on its first frame; null for text fields and placeholders.
    std::shared_ptr<VectorSymbol> symbol() const;

    /// How far the part's filters and those of its parts and their parts reach past it.
    double filterMargin(int depth) const;

    pugi::xml_node element() const { return _element; }

private:
    friend class VectorSymbol;

    std::shared_ptr<const SvgDocument> _document;
    pugi::xml_node _element;
    /// What the part draws: the element, or what a <use> refers to.
    pugi::xml_node _drawn;
    std::string _name;
    Kind _kind = Kind::Shape;
    std::string _className;
    std::string _baseClass;
    Matrix _matrix;
    std::optional<Rectangle> _box;
    bool _visible = true;
    double _alpha = 1;
    std::optional<VectorTextField> _textField;
    VectorFilters _filters;
    mutable std::shared_ptr<VectorSymbol> _symbol;
};

} // namespace pf
