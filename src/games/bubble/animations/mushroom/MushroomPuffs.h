#pragma once

#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

#include <numbers>
#include <string>
#include <string_view>

namespace hd::mushroom {

inline constexpr std::string_view ATLAS = "AtlasParticles";
inline constexpr double TWO_PI = 2 * std::numbers::pi;

/// A picture of the particles atlas, centred and not touchable; empty when the art is missing.
inline pf::Ref<pf::Image> puff(std::string_view name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(ATLAS);
    pf::Ref<pf::Texture> texture = atlas ? atlas->getTexture(name) : nullptr;
    auto image = pf::make<pf::Image>(texture);
    image->setTouchable(false);
    if (texture) {
        image->setPivotX(texture->width() / 2);
        image->setPivotY(texture->height() / 2);
    }
    return image;
}

/// Sends COMPLETE after the time and takes the sprite off its parent.
inline void finishAfter(pf::Sprite& sprite, double seconds)
{
    pf::Timer::after(seconds * 1000, pf::keep(&sprite, [](pf::Sprite& self) {
                         self.dispatchEventWith(std::string(pf::Event::COMPLETE));
                         self.removeFromParent(true);
                     }));
}

} // namespace hd::mushroom
