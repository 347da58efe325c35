#include "particle/ParticleID.h"

#include "modules/Root3dAsset.h"
#include "utils/Log.h"

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

#include <array>

namespace hd {

namespace {

constexpr std::array<std::string_view, ParticleID::TYPES_TOTAL> TEXTURES = {
    "ringWhite",
    "stars/starSharpGolden",
    "particle_leaf",
    "particle_soil",
    "particle_fishScale",
    "mist/mistWhite",
    "mist/mistGreenOrange",
    "mist/mistGolden",
    "mist/mistGreen",
    "stars/starlightSharpWhite",
    "stars/starlightBlurWhite",
    "sparks/sparkGolden",
    "mist/mistBrown",
    "stars/colored/star_1",
    "stars/colored/star_2",
    "stars/colored/star_3",
    "stars/colored/star_4",
    "stars/colored/star_5",
    "stars/colored/star_6",
    "particle_snow",
    "particle_snowSpark",
    "ice_shard",
    "piece_of_snow",
};

} // namespace

std::string_view ParticleID::textureName(int type)
{
    if (type < 1 || type > TYPES_TOTAL) {
        return {};
    }
    return TEXTURES[static_cast<std::size_t>(type - 1)];
}

pf::Ref<pf::Image> ParticleID::linkImage(int type)
{
    pf::Ref<pf::Texture> texture;
    if (pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_PARTICLES)) {
        texture = atlas->getTexture(textureName(type));
    }
    if (!texture) {
        Log::w("[Particles] no picture", textureName(type), "in", Root3dAsset::ATLAS_PARTICLES);
    }
    auto image = pf::make<pf::Image>(texture);
    image->setTouchable(false);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    return image;
}

} // namespace hd
