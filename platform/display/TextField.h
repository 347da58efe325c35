#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"
#include "platform/vector/TextRaster.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pf {

class Image;
class QuadBatch;

/// Whether a text field's box grows with its text.
enum class TextFieldAutoSize { None, Horizontal, Vertical, BothDirections };

/// Text in a box. A font name registered as a bitmap font draws its glyphs as one quad batch (so neighbouring texts
/// of one font share a draw call); any other name is an outline font, drawn into a texture at the stage's content
/// scale and drawn again only when the text, its look or its box changes. Text is UTF-8.
///
/// The box is the field's size: setWidth and setHeight change the box, not the scale. autoScale shrinks the font
/// until the text fits the box; autoSize grows the box instead. A glow, a shadow and an outline stroke may surround
/// the letters; with a bitmap font the glow is drawn as an outline of the glyphs' shape.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, std::string fontName = "PT Sans Narrow",
              double fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    double fontSize() const { return _fontSize; }
    void setFontSize(double size);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign align);
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool value);
    TextFieldAutoSize autoSize() const { return _autoSize; }
    void setAutoSize(TextFieldAutoSize value);
    bool wordWrap() const { return _wrap; }
    void setWordWrap(bool value);
    /// Kept for callers that ask for it; bitmap-font text is always batched with its neighbours of the same font.
    bool batchable() const { return _batchable; }
    void setBatchable(bool value) { _batchable = value; }
    const std::optional<TextStyle::Glow>& glow() const { return _glow; }
    void setGlow(std::optional<TextStyle::Glow> glow);
    const std::optional<TextStyle::Shadow>& shadow() const { return _shadow; }
    void setShadow(std::optional<TextStyle::Shadow> shadow);
    const std::optional<std::uint32_t>& strokeColor() const { return _strokeColor; }
    double strokeWidth() const { return _strokeWidth; }
    void setStroke(std::optional<std::uint32_t> color, double width);

    /// The box in its own coordinates.
    double boxWidth() const;
    double boxHeight() const;
    void setWidth(double value) override;
    void setHeight(double value) override;
    /// The ink of the letters in the field's own coordinates.
    Rectangle textBounds();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Renderer& renderer) override;
    void dispose() override;

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

    /// Hands the outline-font texts under root that changed, and are shown, to the worker threads, so that they are
    /// drawn side by side and each field takes its picture when it is drawn or measured next. A field changed again
    /// in between draws itself afresh.
    static void drawAhead(DisplayObject& root, double scale);

    static void registerBitmapFont(Ref<BitmapFont> font, std::string name = {});
    static void unregisterBitmapFont(std::string_view name, bool dispose = false);
    static Ref<BitmapFont> getBitmapFont(std::string_view name);

private:
    struct Ahead;

    void changed();
    void rebuild() const;
    void rebuildBitmap(BitmapFont& font) const;
    /// Draws an outline-font text into the field's texture; the other source file holds it.
    void rebuildOutline(double scale) const;
    TextStyle style() const;
    bool growsWide() const;
    bool growsTall() const;

    std::string _text;
    std::string _fontName;
    double _fontSize;
    std::uint32_t _color;
    bool _bold;
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    bool _autoScale = false;
    bool _wrap = true;
    bool _batchable = false;
    TextFieldAutoSize _autoSize = TextFieldAutoSize::None;
    std::optional<TextStyle::Glow> _glow;
    std::optional<TextStyle::Shadow> _shadow;
    std::optional<std::uint32_t> _strokeColor;
    double _strokeWidth = 0;
    double _width;
    double _height;

    // What is drawn, built when the text or its look changed.
    mutable bool _valid = false;
    mutable double _builtScale = 0;
    mutable Rectangle _textBounds;
    mutable double _autoWidth = 0;
    mutable double _autoHeight = 0;
    mutable std::shared_ptr<QuadBatch> _glyphs;
    mutable std::shared_ptr<QuadBatch> _outline;
    mutable std::shared_ptr<QuadBatch> _shade;
    mutable std::shared_ptr<Image> _picture;
    /// The picture that the workers draw, and what it is drawn from.
    mutable std::shared_ptr<Ahead> _ahead;
};

} // namespace pf
