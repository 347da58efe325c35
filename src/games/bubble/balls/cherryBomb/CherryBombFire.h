#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// The burning fuse of a cherry bomb: a flame and an additive glow over it that flicker, taking a fresh size and
/// turn each frame while on screen. Its pictures are made when it comes on screen and released when it leaves.
class CherryBombFire : public pf::Sprite {
public:
    static constexpr double FIRE_SCALE = 0.3;
    static constexpr double LIGHT_SCALE = 0.5;
    static constexpr double LIGHT_ALPHA = 0.2;
    static constexpr double FLICKER_SCALE = 0.8;

    ~CherryBombFire() override;

    /// The container that flickers; null while the fuse is off screen.
    const pf::Ref<pf::Sprite>& flame() const { return _container; }

protected:
    void construct() override;

private:
    void build();
    void release();
    void flicker();

    pf::Ref<pf::Sprite> _container;
};

} // namespace hd
