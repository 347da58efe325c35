#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"
#include "platform/vector/DrawQuality.h"

#include <cairo.h>

#include <optional>
#include <string>

using RsvgHandle = struct _RsvgHandle;

namespace pf {

/// Draws a standalone SVG text, as SvgDocument writes frames, with librsvg. The text's root has no size, so its user
/// units are the drawing's own; the renderer gives each drawing a viewport that covers exactly the pixels it is drawn
/// into, so groups with opacity and masks are never cut short.
class SvgRenderer {
public:
    /// The text is read when it is first measured or drawn; then a text that is not a drawing throws SvgError naming
    /// `source`.
    explicit SvgRenderer(std::string svgText, std::string source = "SVG text");
    ~SvgRenderer();
    SvgRenderer(const SvgRenderer&) = delete;
    SvgRenderer& operator=(const SvgRenderer&) = delete;

    const std::string& text() const { return _text; }

    /// The bounds of what the drawing paints, strokes included, in its user units; none when it paints nothing.
    std::optional<Rectangle> inkBounds() const;

    /// Draws over the bitmap's pixels; the matrix takes user units to the bitmap's pixels. The quality is the
    /// drawing's default: an element that asks for its own rendering keeps it.
    void render(Bitmap& target, const Matrix& matrix, DrawQuality quality = DrawQuality::Best) const;

    /// Draws into a Cairo context whose current matrix takes user units to device pixels; only the device area of
    /// width x height pixels from the origin is covered.
    void render(cairo_t* context, int width, int height, DrawQuality quality = DrawQuality::Best) const;

private:
    RsvgHandle* parse(const std::string& text) const;

    std::string _text;
    std::string _source;
    /// Parsed as it stands, for measuring; drawing parses a copy sized to the pixels it covers.
    mutable RsvgHandle* _handle = nullptr;
};

} // namespace pf
