/*
 * Lays out a text and draws it, either as batches of glyph quads from a registered bitmap font or,
 * when the font name is not registered, through rebuildOutline. The setters store a value, mark
 * the layout stale and ask for a redraw; they lay out nothing themselves. The work is done by
 * rebuild(), which render(), textBounds() and the size of a growing box call first and which
 * returns at once while the last result holds. The fonts sit in one map that the text fields
 * share, and it is consulted by name at a rebuild.
 */
#include "platform/display/TextField.h"

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"

#include <array>
#include <map>

namespace pf {

namespace {

// Built on first use, so registering a font does not depend on the order in which static objects
// are set up. The transparent comparison lets find() take a string_view without making a string.
std::map<std::string, Ref<BitmapFont>, std::less<>>& bitmapFonts()
{
    static std::map<std::string, Ref<BitmapFont>, std::less<>> fonts;
    return fonts;
}

/// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = lead;
        // The top bits of the lead byte tell how many continuation bytes follow, and the mask
        // keeps its payload. For E2 82 AC, extra is 2 and code goes 0x02, 0x82, 0x20AC.
        if ((lead >> 5) == 0x6) {
            extra = 1;
            code = lead & 0x1f;
        } else if ((lead >> 4) == 0xe) {
            extra = 2;
            code = lead & 0x0f;
        } else if ((lead >> 3) == 0x1e) {
            extra = 3;
            code = lead & 0x07;
        } else if (lead >= 0x80) {
            // A continuation byte without a lead, or a lead from 0xF8 up.
            extra = -1;
        }
        // Tests the sequence's last byte against the end, so the loop below cannot read past the
        // text.
        bool broken = extra < 0 || i + static_cast<std::size_t>(extra) >= text.size();
        for (int k = 1; !broken && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            broken = (next & 0xc0) != 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (broken) {
            out.push_back(U'\uFFFD');
            // Steps over one byte, not the whole sequence, so a good character right after a
            // broken lead is still decoded. A text that ends in E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The eight directions in which a bitmap glyph's outline copies are laid.
constexpr std::array<Point, 8> OUTLINE_DIRECTIONS = {
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071, 0.7071}, {-0.7071, 0.7071}, {0.7071, -0.7071}, {-0.7071, -0.7071}}};

// The batches have no parent that would apply their alpha and filter, so both are handed over in
// the pushed state. A missing or empty batch leaves the renderer's state untouched.
void drawPart(Renderer& renderer, QuadBatch* batch)
{
    if (batch == nullptr || batch->numQuads() == 0) {
        return;
    }
    renderer.pushState({}, batch->alpha(), BlendMode::Auto, batch->filter().get());
    batch->render(renderer);
    renderer.popState();
}

} // namespace

bool TextField::growsWide() const
{
    return _autoSize == TextFieldAutoSize::Horizontal || _autoSize == TextFieldAutoSize::BothDirections;
}

bool TextField::growsTall() const
{
    return _autoSize == TextFieldAutoSize::Vertical || _autoSize == TextFieldAutoSize::BothDirections;
}

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _color(color & 0xffffff),
      _bold(bold),
      _width(width),
      _height(height)
{
}

TextField::~TextField() = default;

// Several changes in a row cost one layout, done when a size is next asked for or the field is
// drawn.
void TextField::changed()
{
    _valid = false;
    setRequiresRedraw();
}

void TextField::setText(std::string text)
{
    if (_text != text) {
        _text = std::move(text);
        changed();
    }
}

void TextField::setFontName(std::string name)
{
    if (_fontName != name) {
        _fontName = std::move(name);
        changed();
    }
}

void TextField::setFontSize(double size)
{
    if (_fontSize != size) {
        _fontSize = size;
        changed();
    }
}

void TextField::setColor(std::uint32_t color)
{
    // Masked before the comparison, as in the constructor, so a colour that differs just in its
    // top byte causes no rebuild.
    color &= 0xffffff;
    if (_color != color) {
        _color = color;
        changed();
    }
}

void TextField::setBold(bool bold)
{
    if (_bold != bold) {
        _bold = bold;
        changed();
    }
}

void TextField::setHAlign(HAlign align)
{
    if (_hAlign != align) {
        _hAlign = align;
        changed();
    }
}

void TextField::setVAlign(VAlign align)
{
    if (_vAlign != align) {
        _vAlign = align;
        changed();
    }
}

void TextField::setAutoScale(bool value)
{
    if (_autoScale != value) {
        _autoScale = value;
        changed();
    }
}

void TextField::setAutoSize(TextFieldAutoSize value)
{
    if (_autoSize != value) {
        _autoSize = value;
        changed();
    }
}

void TextField::setWordWrap(bool value)
{
    if (_wrap != value) {
        _wrap = value;
        changed();
    }
}

// Not compared with the former value: each call makes the layout stale, as with the shadow and the
// stroke.
void TextField::setGlow(std::optional<TextStyle::Glow> glow)
{
    _glow = glow;
    changed();
}

void TextField::setShadow(std::optional<TextStyle::Shadow> shadow)
{
    _shadow = shadow;
    changed();
}

void TextField::setStroke(std::optional<std::uint32_t> color, double width)
{
    _strokeColor = color;
    _strokeWidth = width;
    changed();
}

// In a growing direction the size comes from the laid out text, so this const getter may run a
// whole rebuild. Code that runs within a rebuild reads _width and _autoWidth directly.
double TextField::boxWidth() const
{
    if (growsWide()) {
        rebuild();
        return _autoWidth;
    }
    return _width;
}

double TextField::boxHeight() const
{
    if (growsTall()) {
        rebuild();
        return _autoHeight;
    }
    return _height;
}

void TextField::setWidth(double value)
{
    if (_width != value) {
        _width = value;
        changed();
    }
}

void TextField::setHeight(double value)
{
    if (_height != value) {
        _height = value;
        changed();
    }
}

Rectangle TextField::textBounds()
{
    rebuild();
    return _textBounds;
}

// The bounds are those of the box, not of the glyphs inside it; textBounds() gives the latter.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformRect({0, 0, boxWidth(), boxHeight()});
}

TextStyle TextField::style() const
{
    TextStyle s;
    s.font = _fontName;
    s.size = _fontSize;
    s.bold = _bold;
    s.color = _color;
    s.align = _hAlign == HAlign::Left    ? TextStyle::Align::Left
              : _hAlign == HAlign::Right ? TextStyle::Align::Right
                                         : TextStyle::Align::Center;
    s.valign = _vAlign == VAlign::Top      ? TextStyle::VAlign::Top
               : _vAlign == VAlign::Bottom ? TextStyle::VAlign::Bottom
                                           : TextStyle::VAlign::Center;
    // A box that grows wide has no fixed width to break lines at, so wrapping is off there;
    // rebuildBitmap follows the same rule.
    s.wrap = _wrap && !growsWide();
    s.autoScale = _autoScale;
    s.strokeColor = _strokeColor;
    s.strokeWidth = _strokeWidth;
    s.glow = _glow;
    s.shadow = _shadow;
    return s;
}

void TextField::rebuild() const
{
    Stage* onStage = stage();
    double scale = onStage != nullptr ? onStage->contentScale() : 1;
    // The content scale matters just to a picture. Glyph quads are laid out in the field's own
    // units and stay valid when the scale changes.
    if (_valid && (_picture == nullptr || _builtScale == scale)) {
        return;
    }
    // Set before the work, so a size getter called during it returns instead of starting another
    // rebuild.
    _valid = true;
    _builtScale = scale;
    // Starts again from the set size, so a box that grew for a long text can shrink for a shorter
    // one.
    _autoWidth = _width;
    _autoHeight = _height;
    if (Ref<BitmapFont> font = getBitmapFont(_fontName)) {
        // The results of the other way of drawing are dropped, since render() draws whatever is
        // present and would show both after a change of font.
        _picture.reset();
        rebuildBitmap(*font);
        return;
    }
    _glyphs.reset();
    _outline.reset();
    _shade.reset();
    rebuildOutline(scale);
}

void TextField::rebuildBitmap(BitmapFont& font) const
{
    std::u32string text = decodeUtf8(_text);
    bool wide = growsWide();
    bool tall = growsTall();
    double width = wide ? 0 : _width;
    double height = tall ? 0 : _height;
    // The first pass measures. A growing direction is given as 0 and aligned left or top, so that
    // the right or bottom edge of the text is the size it needs. Automatic scaling applies just
    // when neither direction grows; the second pass takes the font size found here and scales no
    // more.
    BitmapFont::Layout layout = font.layout(text, width, height, _fontSize, wide ? HAlign::Left : _hAlign, VAlign::Top,
                                            _wrap && !wide, _autoScale && !wide && !tall);
    if (wide) {
        // The set width is the least width: with 100 set, text reaching 140 gives 140, and text
        // reaching 60 leaves 100.
        _autoWidth = std::max(_width, layout.textBounds.right());
    }
    if (tall) {
        _autoHeight = std::max(_height, layout.textBounds.bottom());
    }
    // Laid out again in the final box, for the alignment.
    layout = font.layout(text, wide ? _autoWidth : _width, tall ? _autoHeight : _height, layout.fontSize, _hAlign,
                         _vAlign, _wrap && !wide, false);
    _textBounds = layout.textBounds;

    _glyphs = make<QuadBatch>();
    for (const auto& placed : layout.glyphs) {
        // Glyphs with no texture or no width, as a space may be, take up room in the layout but
        // need no quad.
        if (placed.glyph->texture && placed.rectangle.width > 0) {
            _glyphs->addTexture(placed.glyph->texture, placed.rectangle, _color);
        }
    }
    _outline.reset();
    if (_glow) {
        _outline = make<QuadBatch>();
        // At least one unit, or the copies would hide behind the glyphs. With a blur of 4 a
        // diagonal copy moves 2.83 in x and in y, which is again 4 in all.
        double distance = std::max(1.0, _glow->blur);
        for (Point direction : OUTLINE_DIRECTIONS) {
            for (const auto& placed : layout.glyphs) {
                if (placed.glyph->texture && placed.rectangle.width > 0) {
                    // The copies are laid in white, and the tint filter on the batch gives them
                    // the glow's colour.
                    _outline->addTexture(placed.glyph->texture, placed.rectangle, 0xffffff, 1,
                                         Matrix::translation(direction.x * distance, direction.y * distance));
                }
            }
        }
        auto tint = std::make_shared<ColorMatrixFilter>();
        tint->tint(_glow->color);
        _outline->setFilter(tint);
        _outline->setAlpha(_glow->alpha);
    }
    _shade.reset();
    if (_shadow) {
        _shade = make<QuadBatch>();
        for (const auto& placed : layout.glyphs) {
            if (placed.glyph->texture && placed.rectangle.width > 0) {
                // A single copy, moved straight down by the shadow's distance.
                _shade->addTexture(placed.glyph->texture, placed.rectangle, 0xffffff, 1,
                                   Matrix::translation(0, _shadow->distance));
            }
        }
        auto tint = std::make_shared<ColorMatrixFilter>();
        tint->tint(_shadow->color);
        _shade->setFilter(tint);
        _shade->setAlpha(_shadow->alpha);
    }
}

void TextField::render(Renderer& renderer)
{
    // A frame may call this several times, for measuring and for each repainted area; after the
    // first call the rebuild normally returns at once.
    rebuild();
    // Back to front: shadow, glow, then the glyphs over both.
    drawPart(renderer, _shade.get());
    drawPart(renderer, _outline.get());
    drawPart(renderer, _glyphs.get());
    if (_picture) {
        renderer.pushState(_picture->transformationMatrix(), 1, BlendMode::Auto, nullptr);
        _picture->render(renderer);
        renderer.popState();
    }
}

void TextField::dispose()
{
    if (_picture && _picture->texture()) {
        // The picture's texture is released here, while the glyph textures are left alone because
        // they come from the font, which other fields may use.
        _picture->texture()->dispose();
    }
    _picture.reset();
    _ahead.reset();
    _glyphs.reset();
    _outline.reset();
    _shade.reset();
    // A field used again after this is laid out anew.
    _valid = false;
    DisplayObject::dispose();
}

std::optional<double> TextField::numberProperty(std::string_view name) const
{
    if (name == "fontSize") {
        return _fontSize;
    }
    return DisplayObject::numberProperty(name);
}

bool TextField::setNumberProperty(std::string_view name, double value)
{
    if (name == "fontSize") {
        // Goes through the setter, so setting the size by name also makes the layout stale, and an
        // equal value does nothing.
        setFontSize(value);
        return true;
    }
    return DisplayObject::setNumberProperty(name, value);
}

void TextField::registerBitmapFont(Ref<BitmapFont> font, std::string name)
{
    if (!font) {
        return;
    }
    if (name.empty()) {
        name = font->name();
    }
    // A font already registered under the name is replaced. Fields laid out earlier look the name
    // up again at their next rebuild.
    bitmapFonts()[name] = std::move(font);
}

void TextField::unregisterBitmapFont(std::string_view name, bool dispose)
{
    auto found = bitmapFonts().find(name);
    if (found == bitmapFonts().end()) {
        return;
    }
    if (dispose) {
        found->second->dispose();
    }
    bitmapFonts().erase(found);
}

// Null for an unknown name, which is how rebuild() chooses the outline way.
Ref<BitmapFont> TextField::getBitmapFont(std::string_view name)
{
    auto found = bitmapFonts().find(name);
    return found == bitmapFonts().end() ? nullptr : found->second;
}

} // namespace pf
