/*
 * Lays nine atlas images out as a three by three grid and returns them in one sprite. Columns and
 * rows are measured separately by the same rule, so a panel may be squeezed in one direction and
 * stretched in the other.
 */
#include "utils/NineSliceMaker.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

#include <algorithm>
#include <array>

namespace hd {

namespace {

/// How far a stretched piece reaches into each neighbour.
constexpr double OVERLAP = 1;

/// Where the three columns (or rows) of a side start and how wide they are.
struct Bands {
    std::array<double, 3> start;
    std::array<double, 3> size;
};

Bands bandsOf(double total)
{
    // A total of 300 gives corners of 128 and a middle of 44, so the middle band starts at 127 and
    // is 46 wide. A total of 200 gives corners of 100 and no middle.
    double corner = std::min(NineSliceMaker::PIECE_SIZE, total / 2);
    double middle = total - 2 * corner;
    if (middle <= 0) {
        return {{0, corner, corner}, {corner, 0, corner}};
    }
    return {{0, corner - OVERLAP, corner + middle}, {corner, middle + 2 * OVERLAP, corner}};
}

} // namespace

pf::Ref<pf::Sprite> NineSliceMaker::makeSpriteFromAtlas(const pf::TextureAtlas& atlas, double width, double height)
{
    auto panel = pf::make<pf::Sprite>();
    Bands columns = bandsOf(width);
    Bands rows = bandsOf(height);
    for (int index = 0; index < PIECES; ++index) {
        int column = index % 3;
        int row = index / 3;
        auto piece = pf::make<pf::Image>(atlas.getTexture(pieceName(index + 1)));
        piece->setSmoothing(pf::TextureSmoothing::None);
        piece->setPosition(columns.start[column], rows.start[row]);
        piece->setWidth(columns.size[column]);
        piece->setHeight(rows.size[row]);
        // An empty middle band hides its pieces, yet the panel still holds nine children.
        piece->setVisible(columns.size[column] > 0 && rows.size[row] > 0);
        panel->addChild(piece);
    }
    return panel;
}

} // namespace hd
