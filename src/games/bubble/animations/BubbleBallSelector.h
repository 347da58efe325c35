#pragma once

#include "platform/display/Sprite.h"

#include <string>
#include <string_view>

namespace pf {
class Image;
class MovieClip;
class Tween;
} // namespace pf

namespace hd {

class BaseBall;

/// The pulsing frame over the selected piece, shared by the swap input and the booster's target choice. The board
/// makes a fresh one for each level and adds it on top of its pieces.
class BubbleBallSelector : public pf::Sprite {
public:
    static constexpr double PULSE = 1.2;

    BubbleBallSelector() = default;

    /// The selector, made on first ask when none is set.
    static pf::Ref<BubbleBallSelector> instance();
    static void setInstance(pf::Ref<BubbleBallSelector> selector);

    void select(BaseBall* piece);
    void unselect();
    const pf::Ref<pf::Image>& frame() const { return _frame; }
    BaseBall* selected() const { return _selected; }

protected:
    void construct() override;

private:
    pf::Ref<pf::Image> _frame;
    pf::Ref<pf::Tween> _pulse;
    BaseBall* _selected = nullptr;
};

/// A one-shot frame-by-frame effect that removes itself when it has played. No flow of the game makes one.
class FX : public pf::Sprite {
public:
    static constexpr double FPS = 20;

    FX(std::string_view atlasName, std::string_view prefix);

    static pf::Ref<FX> addFX(std::string_view atlasName, std::string_view prefix, double x, double y,
                             pf::DisplayObjectContainer& parent);
    /// Stops and removes it at once.
    void destroy();
    const pf::Ref<pf::MovieClip>& animation() const { return _animation; }

protected:
    void construct() override;

private:
    std::string _atlasName;
    std::string _prefix;
    pf::Ref<pf::MovieClip> _animation;
};

} // namespace hd
