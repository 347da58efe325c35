#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
class TextField;
} // namespace pf

namespace hd {

/// A basket's want on its front: a round label of the vegetable with the number still wanted, which turns into a
/// check mark once the want is met. Its pivot is its centre. The check mark, like the label, is drawn at twice the
/// board's resolution and settles at the label's scale.
class BasketSticker : public pf::Sprite {
public:
    static constexpr double PICTURE_SCALE = 0.5;
    static constexpr double TEXT_BOX = 28;
    static constexpr double FONT_SIZE = 24;
    /// The outline round the digits: a dense glow two units wide, so a hard edge with little blur.
    static constexpr double GLOW_WIDTH = 2;
    static constexpr double GLOW_BLUR = 0.5;
    static constexpr double CHECK_DROP = 100;
    static constexpr double CHECK_START_SCALE = 5;
    static constexpr double CHECK_TIME = 0.4;

    /// The outline of the digits in the colour of the vegetable type (1 to 6).
    static std::uint32_t glowColor(int type);

    explicit BasketSticker(int type, double size = 1) : _type(type), _size(size) {}
    ~BasketSticker() override;

    /// A number above 0 becomes the text; 0 turns the sticker into a check mark.
    void setCount(int count);
    int type() const { return _type; }
    /// The number on show, "" once the check mark has replaced it.
    std::string text() const;
    const pf::Ref<pf::Image>& check() const { return _check; }
    /// Releases the pictures and stops the check mark's fall.
    void destroy();

protected:
    void construct() override;

private:
    void showCheck();

    int _type;
    double _size;
    pf::Ref<pf::Image> _label;
    pf::Ref<pf::TextField> _text;
    pf::Ref<pf::Image> _check;
};

} // namespace hd
