#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
class TextField;
} // namespace pf

namespace hd {

/// A cherry bomb's countdown badge: the moves left, in two digits on a red plate. A new value swells the badge,
/// changes its digits at the largest and shrinks it back. Its pivot is its centre.
class CherryBombTimer : public pf::Sprite {
public:
    static constexpr double PICTURE_SCALE = 0.5;
    static constexpr double TEXT_BOX = 30;
    static constexpr double TEXT_X = 2;
    static constexpr double TEXT_Y = -4;
    static constexpr double FONT_SIZE = 20;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFF99;
    static constexpr std::uint32_t GLOW_COLOR = 0x660000;
    /// The outline round the digits: a dense glow two units wide, so a hard edge with little blur.
    static constexpr double GLOW_WIDTH = 2;
    static constexpr double GLOW_BLUR = 0.5;
    static constexpr double SWELL_SCALE = 2;
    static constexpr double SWELL_TIME = 0.2;

    ~CherryBombTimer() override;

    int value() const { return _value; }
    /// A value other than the present one swells the badge and shows the value in two digits at its largest.
    void setValue(int value);
    /// Shows the value at once, without the swell: for a badge made for a bomb that already counts down.
    void show(int value);
    /// The digits on show: "" until the first value has been shown.
    const std::string& text() const;
    /// Stops the swell and releases the plate and the digits; releasing the badge does the same.
    void destroy();

protected:
    void construct() override;

private:
    void showValue();

    pf::Ref<pf::Image> _plate;
    pf::Ref<pf::TextField> _text;
    int _value = 0;
};

} // namespace hd
