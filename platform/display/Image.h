#pragma once

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace pf {

/// A texture shown at its size (the untrimmed frame's, for an atlas region), tinted by the quad's colour.
/// A texture that was disposed draws nothing; an image without texture draws nothing either.
class Image : public Quad {
public:
    explicit Image(Ref<Texture> texture = nullptr);

    const Ref<Texture>& texture() const { return _texture; }
    /// Keeps the image's size; call readjustSize() to take the new texture's.
    void setTexture(Ref<Texture> texture);
    void readjustSize();

    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing smoothing);

    void render(Renderer& renderer) override;
    void writeVertices(RenderVertex out[4]) const override;
    void dispose() override;

private:
    Ref<Texture> _texture;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

} // namespace pf
