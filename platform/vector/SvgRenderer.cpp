/*
 * Measures and draws one SVG text through librsvg. Measuring parses the text as it stands and
 * keeps the handle, while a drawing parses a fresh copy whose root tag carries a viewBox, a size
 * and quality hints worked out for that target. The bitmap overload sets up a Cairo context with
 * the matrix and hands over to the context overload, which reads the matrix back to find the
 * covered area in user units. Failures reported by librsvg become an SvgError that begins with the
 * source name.
 */
#include "platform/vector/SvgRenderer.h"

#include "platform/vector/CairoImage.h"
#include "platform/vector/SvgError.h"
#include "platform/vector/SvgTransform.h"

#include <librsvg/rsvg.h>

namespace pf {

namespace {

/// The quality as the root's inherited rendering hints, which librsvg follows for shapes and pictures.
std::string qualityAttributes(DrawQuality quality)
{
    // Each string starts with a space because it is spliced directly after another attribute. Best
    // leaves the switch for the return at the end.
    switch (quality) {
    case DrawQuality::Low:
        return R"( shape-rendering="crispEdges" image-rendering="optimizeSpeed")";
    case DrawQuality::Medium:
        return R"( shape-rendering="optimizeSpeed" image-rendering="optimizeSpeed")";
    case DrawQuality::High:
        return R"( shape-rendering="auto" image-rendering="auto")";
    case DrawQuality::Best:
        break;
    }
    return R"( shape-rendering="geometricPrecision" image-rendering="optimizeQuality")";
}

/// Device pixels added around the covered area, so the antialiased edges of the area are drawn too.
constexpr double EDGE_PIXELS = 1;

} // namespace

SvgRenderer::SvgRenderer(std::string svgText, std::string source)
    : _text(std::move(svgText)), _source(std::move(source))
{
}

SvgRenderer::~SvgRenderer()
{
    if (_handle) {
        g_object_unref(_handle);
    }
}

RsvgHandle* SvgRenderer::parse(const std::string& text) const
{
    // The stream reads the bytes in place and neither copies nor owns them, so the text must
    // outlive it; the synchronous read ends before this method returns. The caller owns the
    // returned handle and must unref it.
    GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
    g_object_unref(stream);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw SvgError(_source + ": cannot be drawn: " + message);
    }
    return handle;
}

std::optional<Rectangle> SvgRenderer::inkBounds() const
{
    // A failed parse throws before the assignment, so the handle stays null and the next call
    // parses again.
    if (!_handle) {
        _handle = parse(_text);
    }
    RsvgRectangle viewport{0, 0, 1, 1};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(_handle, nullptr, &viewport, &ink, &logical, &error)) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw SvgError(_source + ": cannot be measured: " + message);
    }
    if (ink.width <= 0 || ink.height <= 0) {
        return std::nullopt;
    }
    return Rectangle{ink.x, ink.y, ink.width, ink.height};
}

void SvgRenderer::render(Bitmap& target, const Matrix& matrix, DrawQuality quality) const
{
    if (target.empty()) {
        return;
    }
    CairoImage image(&target);
    cairo_t* context = image.context();
    cairo_matrix_t transform = CairoImage::toCairo(matrix);
    cairo_set_matrix(context, &transform);
    render(context, target.width(), target.height(), quality);
    cairo_destroy(context);
}

void SvgRenderer::render(cairo_t* context, int width, int height, DrawQuality quality) const
{
    cairo_matrix_t current;
    cairo_get_matrix(context, &current);
    Matrix toDevice{current.xx, current.yx, current.xy, current.yy, current.x0, current.y0};
    // The device area, widened by one pixel on each side, is taken back to user units. For a 100 x
    // 50 target at scale 2, the device rectangle (-1, -1, 102, 52) becomes (-0.5, -0.5, 51, 26).
    Rectangle area = toDevice.inverted().transformRect(
        Rectangle{-EDGE_PIXELS, -EDGE_PIXELS, width + 2 * EDGE_PIXELS, height + 2 * EDGE_PIXELS});
    if (area.isEmpty()) {
        return;
    }

    // A viewBox equal to the viewport keeps user units as they are and bounds every intermediate surface by the area.
    std::string viewBox = SvgTransform::formatNumber(area.x) + " " + SvgTransform::formatNumber(area.y) + " " +
                          SvgTransform::formatNumber(area.width) + " " + SvgTransform::formatNumber(area.height);
    std::string sized = _text;
    std::size_t rootTag = sized.find("<svg");
    if (rootTag == std::string::npos) {
        throw SvgError(_source + ": no <svg> root");
    }
    // Four characters past the match is just after "<svg", so the attributes land inside the tag.
    // The root must not already carry any of them, because XML forbids repeating an attribute in
    // one tag.
    sized.insert(rootTag + 4, " viewBox=\"" + viewBox + "\" width=\"" + SvgTransform::formatNumber(area.width) +
                                  "\" height=\"" + SvgTransform::formatNumber(area.height) +
                                  "\" preserveAspectRatio=\"none\"" + qualityAttributes(quality));
    RsvgHandle* handle = parse(sized);
    RsvgRectangle viewport{area.x, area.y, area.width, area.height};
    GError* error = nullptr;
    bool drawn = rsvg_handle_render_document(handle, context, &viewport, &error);
    // Released before the result is checked, so the throw below does not leak the handle.
    g_object_unref(handle);
    if (!drawn) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw SvgError(_source + ": cannot be drawn: " + message);
    }
}

} // namespace pf
