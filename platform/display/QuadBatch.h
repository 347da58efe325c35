#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/RenderState.h"

#include <vector>

namespace pf {

class Image;

/// Many quads of one texture (or of none), drawn in one call: the glyphs of a bitmap-font text, particles.
/// Quads are given in the batch's own coordinates. All textured quads must come from the same root texture.
class QuadBatch : public DisplayObject {
public:
    QuadBatch() = default;

    /// A region of the batch's texture drawn into `rectangle`, moved by `matrix`; the first sets the texture.
    void addTexture(const Ref<Texture>& region, const Rectangle& rectangle, std::uint32_t color = 0xffffff,
                    double alpha = 1, const Matrix& matrix = {});
    /// An image as it stands in its parent, or moved by matrix instead of its own transform.
    void addImage(const Image& image, const Matrix* matrix = nullptr, double alpha = 1);
    /// A plain quad; only in a batch without texture.
    void addQuad(const Rectangle& rectangle, std::uint32_t color, double alpha = 1, const Matrix& matrix = {});
    void reset();

    int numQuads() const { return static_cast<int>(_vertices.size() / 4); }
    const Ref<Texture>& texture() const { return _texture; }
    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing smoothing);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Renderer& renderer) override;
    void dispose() override;

private:
    void useTexture(const Ref<Texture>& region);
    void append(RenderVertex v[4], const Matrix& matrix, double alpha);

    Ref<Texture> _texture;
    std::vector<RenderVertex> _vertices;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

} // namespace pf
