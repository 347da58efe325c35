#pragma once

#include "platform/core/Object.h"

#include <string>

namespace pf {
class Sprite;
class TextureAtlas;
} // namespace pf

namespace hd {

/// Builds a panel of any size from nine pictures of an atlas, "p1" to "p9" in reading order: the corners keep their
/// size, the edges and the centre stretch. Each stretched piece reaches one unit into its neighbours, so no seam shows.
class NineSliceMaker {
public:
    static constexpr int PIECES = 9;
    /// A corner's side in layout units.
    static constexpr double PIECE_SIZE = 128;

    static std::string pieceName(int index) { return "p" + std::to_string(index); }

    /// A sprite of nine images forming a panel of width x height. A panel smaller than two corners in a direction
    /// shrinks its corners to half its size there and shows no middle.
    static pf::Ref<pf::Sprite> makeSpriteFromAtlas(const pf::TextureAtlas& atlas, double width, double height);
};

} // namespace hd
