#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"
#include "platform/vector/DrawQuality.h"
#include "platform/vector/VectorFilters.h"
#include "platform/vector/VectorPart.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class SvgDocument;

/// An instance of a layout class (or of any drawing in a layout file), stopped on one of its frames. It answers what
/// the code that builds screens from layouts asks: its class and base class, its frames and their labels, its named
/// parts on the current frame in display order, whether it has art of its own beside them, its bounds and the reach
/// of its filters, and it draws its current frame into a bitmap. Each frame is worked out once.
class VectorSymbol {
public:
    /// The class of a named group or drawing that names none. All such share it.
    static constexpr std::string_view GENERIC_CLASS = "Clip";
    static constexpr std::string_view SHAPE_CLASS = "Shape";
    static constexpr std::string_view BITMAP_CLASS = "Bitmap";
    static constexpr std::string_view PLACEHOLDER_CLASS = "PlaceHolder";

    VectorSymbol(std::shared_ptr<const SvgDocument> document, pugi::xml_node element);

    const std::string& className() const { return _className; }
    const std::string& baseClass() const { return _baseClass; }

    /// Whether it has a timeline of frames and parts (a group or a use), rather than being one shape or picture.
    bool isClip() const { return _isClip; }

    int frameCount() const { return _frameCount; }
    int currentFrame() const { return _frame; }
    /// Shows a frame; frames outside 1 to frameCount are clamped.
    void gotoFrame(int frame);

    /// `data-labels="1:vk 2:ok"`: the label of a frame, empty for a frame that has none.
    std::optional<std::string> label(int frame) const;
    /// The frame with the label; 0 for none.
    int frameOfLabel(std::string_view label) const;

    /// The named parts on the current frame, in display order.
    const std::vector<VectorPart>& parts() const;
    /// The first part of that name on the current frame; null for none.
    const VectorPart* part(std::string_view name) const;

    /// Whether the current frame shows anything that is not a named part.
    bool hasBackground() const;

    /// In its own coordinates on the current frame: `data-bounds` when it gives one, else the ink of its art without
    /// the named parts (withParts false) or with them (true). Empty when nothing is drawn.
    Rectangle bounds(bool withParts = false) const;
    /// What bounds() is made of on the current frame, taken out so that the ink can be measured on another thread.
    struct BoundsSource {
        /// The bounds, when they are declared or were measured before.
        std::optional<Rectangle> known;
        bool withParts = false;
        /// The boxes of the visible parts, which take room beside the ink when parts count.
        std::vector<Rectangle> parts;

        /// The ink of frameSvg(withParts), with the parts' boxes when they count; none when nothing takes room.
        std::optional<Rectangle> completed(std::optional<Rectangle> ink) const;
        /// bounds() as it stands, measuring the ink with measureInk only when it is not known.
        template <typename MeasureInk>
        Rectangle resolved(MeasureInk&& measureInk) const
        {
            return known ? *known : completed(measureInk()).value_or(Rectangle{});
        }
    };
    BoundsSource boundsSource(bool withParts = false) const;

    const VectorFilters& filters() const { return _filters; }
    /// How far the filters of the symbol, its parts and their parts reach past it, in its units.
    double filterMargin(int depth = 0) const;
    /// The same without the symbol's own filters.
    double partsFilterMargin(int depth) const;

    /// Draws the current frame over the bitmap, the matrix taking the symbol's units to pixels: its art alone, or,
    /// with parts, everything but placeholders (a single picture).
    void render(Bitmap& target, const Matrix& matrix, bool withParts = false,
                DrawQuality quality = DrawQuality::Best) const;

    /// The current frame as standalone SVG text, as render draws it.
    std::string frameSvg(bool withParts = false) const;

    const std::shared_ptr<const SvgDocument>& document() const { return _document; }
    pugi::xml_node element() const { return _element; }

private:
    struct Frame {
        std::vector<VectorPart> parts;
        bool background = false;
        std::optional<Rectangle> ink[2];
        bool measured[2] = {false, false};
    };

    Frame& frameData() const;
    void collect(Frame& frame, pugi::xml_node node, const Matrix& toSymbol, bool visible, double alpha) const;
    VectorPart makePart(pugi::xml_node node, const Matrix& toSymbol, bool visible, double alpha) const;

    std::shared_ptr<const SvgDocument> _document;
    pugi::xml_node _element;
    std::string _className;
    std::string _baseClass;
    bool _isClip = false;
    int _frameCount = 1;
    int _frame = 1;
    std::map<int, std::string> _labels;
    std::optional<Rectangle> _declaredBounds;
    VectorFilters _filters;
    mutable std::map<int, Frame> _frames;
};

} // namespace pf
