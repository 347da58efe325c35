#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

namespace pf {

void TextField::rebuildOutline(double scale) const
{
    if (_picture && _picture->texture()) {
        _picture->texture()->dispose();
    }
    _picture.reset();
    TextStyle look = style();
    bool wide = growsWide();
    bool tall = growsTall();
    if (wide || tall) {
        Rectangle measured = measureText(_text, look, wide ? 0 : _width);
        if (wide) {
            _autoWidth = std::max(_width, measured.right());
        }
        if (tall) {
            _autoHeight = std::max(_height, measured.bottom());
        }
    }
    double width = _autoWidth;
    double height = _autoHeight;
    RasterizedText drawn = rasterizeText(_text, look, width, height, scale);
    _textBounds = drawn.textBounds;
    if (drawn.bitmap.empty()) {
        return;
    }
    Ref<Texture> texture = Texture::fromBitmap(drawn.bitmap, drawn.scale);
    // After a lost context the same text is drawn again from what it was made of.
    texture->setRestoreAction([text = _text, look, width, height, scale](Texture& target) {
        target.uploadBitmap(rasterizeText(text, look, width, height, scale).bitmap);
    });
    _picture = make<Image>(texture);
    _picture->setPosition(drawn.origin.x, drawn.origin.y);
}

} // namespace pf
