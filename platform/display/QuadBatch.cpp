/*
 * Gathers quads into one vertex list that is drawn with a single call. Each add method first has
 * useTexture() check that the quad fits the batch, then gets four corners from an Image or Quad,
 * and append() moves and fades them before storing. Positions and alpha are thus fixed when a quad
 * is added; later changes to the source image do not show.
 */
#include "platform/display/QuadBatch.h"

#include "platform/display/Image.h"
#include "platform/display/gl/Renderer.h"

#include <cmath>
#include <stdexcept>

namespace pf {

void QuadBatch::useTexture(const Ref<Texture>& region)
{
    if (!region) {
        if (_texture) {
            throw std::invalid_argument("a plain quad cannot join a textured batch");
        }
        return;
    }
    if (!_texture) {
        // Vertices without a texture mean that plain quads came first.
        if (!_vertices.empty()) {
            throw std::invalid_argument("a textured quad cannot join a plain batch");
        }
        _texture = region;
        // The first region decides the smoothing, replacing what setSmoothing() chose before it.
        _smoothing = region->smoothing();
        return;
    }
    // Roots are compared, not regions, so different regions of one atlas may share the batch.
    if (_texture->root() != region->root()) {
        throw std::invalid_argument("every quad of a batch must come from one texture");
    }
}

// Changes v in place, so callers pass a scratch array. Four vertices go in per call, which
// numQuads() relies on.
void QuadBatch::append(RenderVertex v[4], const Matrix& matrix, double alpha)
{
    for (int i = 0; i < 4; ++i) {
        Point p = matrix.transformPoint({v[i].x, v[i].y});
        v[i].x = static_cast<float>(p.x);
        v[i].y = static_cast<float>(p.y);
        if (alpha < 1) {
            // Colour is scaled along with alpha, as premultiplied blending needs: at alpha 0.5,
            // white at 255 becomes 128 in all four channels.
            auto fade = [&](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * alpha)); };
            v[i].r = fade(v[i].r);
            v[i].g = fade(v[i].g);
            v[i].b = fade(v[i].b);
            v[i].a = fade(v[i].a);
        }
        _vertices.push_back(v[i]);
    }
    setRequiresRedraw();
}

void QuadBatch::addTexture(const Ref<Texture>& region, const Rectangle& rectangle, std::uint32_t color, double alpha,
                           const Matrix& matrix)
{
    // Comes first because it may throw, and then no vertices have been added.
    useTexture(region);
    // A temporary image, used for its vertex layout and texture coordinates and never put on a
    // display list.
    Image image(region);
    image.setSize(rectangle.width, rectangle.height);
    image.setColor(color);
    RenderVertex v[4];
    image.writeVertices(v);
    append(v, Matrix::translation(rectangle.x, rectangle.y).concatenated(matrix), alpha);
}

void QuadBatch::addImage(const Image& image, const Matrix* matrix, double alpha)
{
    useTexture(image.texture());
    RenderVertex v[4];
    image.writeVertices(v);
    // The image's own alpha counts even when a matrix replaces its transform.
    append(v, matrix != nullptr ? *matrix : image.transformationMatrix(), alpha * image.alpha());
}

void QuadBatch::addQuad(const Rectangle& rectangle, std::uint32_t color, double alpha, const Matrix& matrix)
{
    // A null texture asks for a plain quad and throws if the batch is textured.
    useTexture(nullptr);
    Quad quad(rectangle.width, rectangle.height, color);
    RenderVertex v[4];
    quad.writeVertices(v);
    append(v, Matrix::translation(rectangle.x, rectangle.y).concatenated(matrix), alpha);
}

void QuadBatch::reset()
{
    _vertices.clear();
    // Without vertices or texture the batch may next become either plain or textured; the
    // smoothing stays as it was.
    _texture.reset();
    setRequiresRedraw();
}

void QuadBatch::setSmoothing(TextureSmoothing smoothing)
{
    _smoothing = smoothing;
    setRequiresRedraw();
}

Rectangle QuadBatch::getBounds(const DisplayObject* targetSpace) const
{
    Matrix m = getTransformationMatrix(targetSpace);
    // An empty batch still has a place: a rectangle of no size at its origin in the target space.
    if (_vertices.empty()) {
        Point origin = m.transformPoint({0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    // Starts from a real corner rather than zero, which would stretch the box to the target's
    // origin. Transforming each vertex keeps the box tight under rotation.
    Point first = m.transformPoint({_vertices[0].x, _vertices[0].y});
    double l = first.x, t = first.y, r = first.x, b = first.y;
    for (const RenderVertex& v : _vertices) {
        Point p = m.transformPoint({v.x, v.y});
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

void QuadBatch::render(Renderer& renderer)
{
    if (_vertices.empty() || (_texture && _texture->disposed())) {
        return;
    }
    renderer.drawQuads(_vertices.data(), numQuads(), _texture.get(), _smoothing);
}

void QuadBatch::dispose()
{
    _vertices.clear();
    _texture.reset();
    DisplayObject::dispose();
}

} // namespace pf
