/*
 * Draws a texture stretched over a quad. The quad holds the size and the texture supplies the
 * region, frame and coordinates, from which the four corners are worked out anew at each drawing.
 */
#include "platform/display/Image.h"

#include "platform/display/gl/Renderer.h"

namespace pf {

// The base is built before _texture takes over the pointer, so the size can still be read from the
// parameter.
Image::Image(Ref<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0), _texture(std::move(texture))
{
    if (_texture) {
        _smoothing = _texture->smoothing();
    }
}

void Image::setTexture(Ref<Texture> texture)
{
    // The size and smoothing stay as they were: the new texture is stretched to the old size until
    // readjustSize() is called.
    if (_texture != texture) {
        _texture = std::move(texture);
        setRequiresRedraw();
    }
}

void Image::readjustSize()
{
    if (_texture) {
        setSize(_texture->width(), _texture->height());
    } else {
        setSize(0, 0);
    }
}

void Image::setSmoothing(TextureSmoothing smoothing)
{
    if (_smoothing != smoothing) {
        _smoothing = smoothing;
        setRequiresRedraw();
    }
}

void Image::writeVertices(RenderVertex out[4]) const
{
    Quad::writeVertices(out);
    if (!_texture) {
        return;
    }
    // The region sits inside the untrimmed frame; both stretch with the image's size.
    double frameWidth = _texture->width();
    double frameHeight = _texture->height();
    double sx = frameWidth > 0 ? quadWidth() / frameWidth : 0;
    double sy = frameHeight > 0 ? quadHeight() / frameHeight : 0;
    // A rotated region lies on its side in the texture, so its width and height change places.
    double regionWidth = _texture->rotated() ? _texture->region().height : _texture->region().width;
    double regionHeight = _texture->rotated() ? _texture->region().width : _texture->region().height;
    double left = 0;
    double top = 0;
    // Example: a frame 100 wide with x -20 and a region 60 wide, shown 200 wide, gives sx 2 and
    // left 20, so the corners lie at 40 and 160.
    if (const auto& frame = _texture->frame()) {
        left = -frame->x;
        top = -frame->y;
    }
    auto x0 = static_cast<float>(left * sx);
    auto y0 = static_cast<float>(top * sy);
    auto x1 = static_cast<float>((left + regionWidth) * sx);
    auto y1 = static_cast<float>((top + regionHeight) * sy);
    // Corners run top left, top right, bottom left, bottom right; the texture coordinates are
    // paired with them by index.
    float xs[4] = {x0, x1, x0, x1};
    float ys[4] = {y0, y0, y1, y1};
    float uv[8];
    _texture->textureCoordinates(uv);
    for (int i = 0; i < 4; ++i) {
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = uv[i * 2];
        out[i].v = uv[i * 2 + 1];
    }
}

void Image::render(Renderer& renderer)
{
    if (!_texture || _texture->disposed()) {
        return;
    }
    RenderVertex v[4];
    writeVertices(v);
    renderer.drawQuads(v, 1, _texture.get(), _smoothing);
}

void Image::dispose()
{
    // The texture belongs to its atlas; the image only lets go of it.
    _texture.reset();
    Quad::dispose();
}

} // namespace pf
