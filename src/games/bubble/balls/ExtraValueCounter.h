#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
class TextField;
class Texture;
} // namespace pf

namespace hd {

/// The small leaf badge with "+" and a number that shows a piece's extra value; on timed levels a copy of it flies
/// to the clock. Its drawing is cached as one picture and drawn again only when the value changes.
class ExtraValueCounter : public pf::Sprite {
public:
    static constexpr double LEAF_SCALE = 1 / (2 * 1.1);
    static constexpr double FONT_SIZE = 20;

    ExtraValueCounter() = default;

    int value() const { return _value; }
    /// A different value shows "+" and the value.
    void setValue(int value);
    const pf::Ref<pf::TextField>& label() const { return _label; }
    /// How many times the drawing was cached again, for tests.
    int rebuilds() const { return _rebuilds; }

    /// Drops the shared leaf frame; the level session calls it when a level ends.
    static void destructor();

protected:
    void construct() override;

private:
    pf::Ref<pf::Image> _leaf;
    pf::Ref<pf::TextField> _label;
    int _value = 0;
    int _rebuilds = 0;
};

} // namespace hd
