/*
 * Builds the scenery behind the board: a blurred backdrop that covers the screen, a bitmap of the
 * checkered cells, and an initially hidden layer for the frame strips and drifting lights.
 * construct() makes these parts and puts the object into the shared instanse, tearing down an
 * earlier holder first. The cell bitmap depends on nothing but the tile map and a scale, so it can
 * be drawn again when its texture is restored. A change of screen height rebuilds the backdrop and
 * the strips, but not the cells. Leaving the stage or being replaced leads to destructor(), which
 * does its work once.
 */
#include "games/bubble/BubbleFieldMask.h"

#include "Res.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "ui/UIParser.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "platform/vector/BitmapCanvas.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/TextRaster.h"
#include "platform/vector/VectorSymbol.h"

#include <cmath>
#include <memory>
#include <string>

namespace hd {

namespace {

// The name must be one Res can resolve, since the document found is used at once.
std::shared_ptr<pf::VectorSymbol> symbolOf(std::string_view name)
{
    AssetClass found = Res::get(name);
    return std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
}

/// One strip of the hero-mode frame: the tile drawn along it, its top edge towards the screen's edge.
pf::Ref<pf::Image> harvestStrip(const pf::VectorSymbol& tile, int side)
{
    const pf::Rectangle box = tile.bounds();
    const double s = BubbleFieldMask::HARVEST_TILE_SCALE;
    const double w = box.width * s;
    const double h = box.height * s;
    const int tileW = static_cast<int>(std::ceil(w));
    const int tileH = static_cast<int>(std::ceil(h));
    // The tile is rendered once and then stamped along the strip. Sizes are rounded up so that a
    // fractional last pixel is not cut off, and the shift by -box.x and -box.y brings the symbol's
    // bounds to the bitmap's origin.
    pf::Bitmap upright(tileW, tileH);
    tile.render(upright, pf::Matrix{s, 0, 0, s, -box.x * s, -box.y * s});
    const bool across = side < 2;
    const int length = across ? Dim::W_S : Dim::H_S;
    // Strips at the top and bottom are as long as the screen is wide; for the sides, length and
    // thickness change places.
    pf::BitmapCanvas canvas(across ? length : tileH, across ? tileH : length);
    // The "<=" adds a last tile that may overhang. For a length of 760 and a tile 100 wide, t runs
    // from 0 to 7, and the eight tiles reach 800, past the end of the strip.
    for (int t = 0; t <= static_cast<int>(length / w); ++t) {
        const double along = t * w;
        // The six numbers give x' = a·x + c·y + tx and y' = b·x + d·y + ty. On the right strip
        // that is x' = h - y and y' = x + along, so the tile's top row, y = 0, lands at x' = h.
        pf::Matrix m;
        switch (side) {
        case 0: // top, upright
            m = {1, 0, 0, 1, along, 0};
            break;
        case 1: // bottom, mirrored: the tile's top edge at the strip's bottom
            m = {1, 0, 0, -1, along, h};
            break;
        case 2: // right, a quarter turn clockwise: the tile's top faces the right edge
            m = {0, 1, -1, 0, h, along};
            break;
        default: // left, reflected across the diagonal: the tile's top faces the left edge
            m = {0, 1, 1, 0, 0, along};
            break;
        }
        canvas.draw(upright, m, pf::BitmapCanvas::Blend::Normal, 1, false);
    }
    auto image = pf::make<pf::Image>(pf::Texture::fromBitmap(canvas.toBitmap()));
    image->setTouchable(false);
    // Top and left strips stay at the origin; the other two move in from the far edge by their
    // thickness.
    if (side == 1) {
        image->setY(Dim::H_S - h);
    } else if (side == 2) {
        image->setX(Dim::W_S - h);
    }
    return image;
}

} // namespace

BubbleFieldMask::BubbleFieldMask(const TileMap& tileMap, int level) : _tileMap(tileMap), _level(level) {}

// Clears nothing but the shared pointer, so that it does not dangle; taking down the display parts
// is the work of destructor().
BubbleFieldMask::~BubbleFieldMask()
{
    if (instanse == this) {
        instanse = nullptr;
    }
}

void BubbleFieldMask::construct()
{
    // The earlier mask goes before the slot is taken, because its destructor() clears instanse
    // while it is still the holder.
    if (instanse && instanse != this) {
        instanse->destructor();
    }
    instanse = this;
    Log::add("BubbleFieldMask  constructor");
    setTouchable(false);
    // The lights' tweens run on their own juggler nested in the main one, so destructor() can drop
    // them together.
    _clock = pf::make<pf::Juggler>();
    pf::Juggler::main().add(_clock);
    createBG();
    // The cell picture is built here but not added as a child of the mask.
    createCellBG();
    _fieldMH_img = pf::make<pf::Sprite>();
    _fieldMH_img->setVisible(false);
    _fieldMH_img->setTouchable(false);
    addChild(_fieldMH_img);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BubbleFieldMask::onRemoved);
    oldSizeHeight = Dim::H_S;
    Log::add("BubbleFieldMask  constructor complete");
}

int BubbleFieldMask::locationOf(int level)
{
    // Levels above HARDCORE_FROM are numbered afresh: HARDCORE_FROM + 3 gives location 3.
    // HARDCORE_FROM itself still goes through the location list.
    if (level > Game::HARDCORE_FROM) {
        return level - Game::HARDCORE_FROM;
    }
    return LocationList::getInstance().levelOfLocation(level);
}

void BubbleFieldMask::createBG()
{
    // Also called by the redraw, so the previous backdrop is removed first, or the two would pile
    // up.
    if (_fieldBG_img) {
        _fieldBG_img->removeFromParent(true);
        _fieldBG_img = nullptr;
    }
    if (_fieldBG_img_container) {
        _fieldBG_img_container->removeFromParent(true);
        _fieldBG_img_container = nullptr;
    }
    // A level outside every location lies on the first location's garden.
    const int location = std::max(1, locationOf(_level));
    const std::string name = std::string(Root3dAsset::TEXTURE_MAP_) + std::to_string(location) + "_blur";
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(name);
    _fieldBG_tex = atlas ? atlas->getTexture(name) : nullptr;
    _fieldBG_img = pf::make<pf::Image>(_fieldBG_tex);
    _fieldBG_img->setTouchable(false);
    _fieldBG_img->setBlendMode(pf::BlendMode::None);
    _fieldBG_img_container = pf::make<pf::Sprite>();
    _fieldBG_img_container->addChild(_fieldBG_img);
    // The larger ratio makes the backdrop cover the screen in both directions. With ratios 0.8 and
    // 1.1 the scale is 1.1, and the width sticks out.
    const double s = std::max(Dim::W_S / BACKDROP_W, Dim::H_S / BACKDROP_H);
    if (Dim::H_S > Dim::W_S) {
        // Centres the overhanging width. The pivot is measured before scaling, hence the second
        // division: 240 too wide at scale 2 gives 120 per side on screen, which is a pivot of 60.
        _fieldBG_img->setPivotX(std::abs(Dim::W_S - BACKDROP_W * s) / 2 / s);
    }
    _fieldBG_img_container->setScale(s);
    _fieldBG_img_container->setTouchable(false);
    addChild(_fieldBG_img_container);
}

// Takes its input as arguments and reads no member state, so the texture's restore action can call
// it without a mask. A tile of 0 is a hole; other values are drawn as cells.
pf::Bitmap BubbleFieldMask::drawCellMask(const TileMap& tileMap, double sc)
{
    const double side = Dim::SOC_W - BubbleMain::FIELD_X + MARGIN;
    const int pixels = static_cast<int>(std::round(side * sc));
    pf::BitmapCanvas canvas(pixels, pixels);
    std::vector<pf::Rectangle> cells;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (tileMap[row][column] != 0) {
                cells.push_back({MARGIN + CELL * sc * column, MARGIN + CELL * sc * row, CELL * sc, CELL * sc});
            }
        }
    }
    // The glowing rectangles go down first, in a single call, and the cell symbols are painted
    // over them. An empty map skips both and yields the blank bitmap.
    if (!cells.empty()) {
        pf::TextStyle::Glow glow;
        glow.color = GLOW_COLOR;
        glow.alpha = 1;
        glow.blur = 8;
        glow.strength = 50;
        canvas.fillRectsWithGlow(cells, GLOW_COLOR, 1, glow);
    }
    pf::Bitmap bitmap = canvas.toBitmap();
    if (cells.empty()) {
        return bitmap;
    }
    auto light = symbolOf("FieldCellLight");
    auto dark = symbolOf("FieldCellDark");
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (tileMap[row][column] == 0) {
                continue;
            }
            // Checkerboard by the parity of column + row: (0, 0) is light, (1, 0) dark, (1, 1)
            // light again.
            const pf::VectorSymbol& cell = (column + row) % 2 == 1 ? *dark : *light;
            // The matrix puts the symbol's origin at the middle of the cell: at scale 1, column 2
            // is centred at MARGIN + 2.5 × CELL.
            const double cx = MARGIN + CELL * sc * (column + 0.5);
            const double cy = MARGIN + CELL * sc * (row + 0.5);
            cell.render(bitmap, pf::Matrix{sc, 0, 0, sc, cx, cy});
        }
    }
    return bitmap;
}

void BubbleFieldMask::createCellBG()
{
    const double side = Dim::SOC_W - BubbleMain::FIELD_X + MARGIN;
    double sc = UIParser::fitToPow2(side, Dim::SOC_H - BubbleMain::FIELD_Y + MARGIN);
    // The fitted scale may shrink the bitmap but not enlarge it beyond its natural size.
    sc = std::min(sc, 1.0);
    _field_tex = pf::Texture::fromBitmap(drawCellMask(_tileMap, sc), sc);
    // The restore action captures copies instead of the mask, so it stays valid if the texture
    // outlives the mask. Using the same scale gives a bitmap of the same size.
    const TileMap tiles = _tileMap;
    _field_tex->setRestoreAction([tiles, sc](pf::Texture& texture) { texture.uploadBitmap(drawCellMask(tiles, sc)); });
    _field_img = pf::make<pf::Image>(_field_tex);
    _field_img->setTouchable(false);
    // The first cell starts MARGIN inside the bitmap, so the image is moved back by that much to
    // line the cell up with FIELD_X and FIELD_Y.
    _field_img->setPosition(BubbleMain::FIELD_X - MARGIN, BubbleMain::FIELD_Y - MARGIN);
    _fieldBG = _field_img;
}

// Adds four strips without removing earlier ones; the redraw empties the layer before calling it.
void BubbleFieldMask::createMegaHarvestField()
{
    if (!_fieldMH_img) {
        return;
    }
    auto tile = symbolOf("FieldCellHarvestMode");
    for (int side = 0; side < 4; ++side) {
        _fieldMH_img->addChild(harvestStrip(*tile, side));
    }
    // During a redraw createBG() has just added the new backdrop as the topmost child, which would
    // hide this layer; moving it to the last index brings it back to the front.
    if (instanse && _fieldMH_img->parent() == instanse) {
        instanse->setChildIndex(_fieldMH_img, instanse->numChildren() - 1);
    }
}

void BubbleFieldMask::redrawBubbleFieldMask()
{
    Log::add("redrawBubbleFieldMask");
    // Only the height is compared, so a change of width alone does not cause a redraw.
    if (Dim::H_S == oldSizeHeight) {
        return;
    }
    oldSizeHeight = Dim::H_S;
    Log::add("BubbleFieldMask  redraw");
    createBG();
    if (_fieldMH_img) {
        while (_fieldMH_img->numChildren() > 0) {
            _fieldMH_img->removeChildAt(0, true);
        }
        createMegaHarvestField();
    }
}

void BubbleFieldMask::createFirefly()
{
    if (!instanse || !_fieldMH_img) {
        return;
    }
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    pf::Ref<pf::Texture> texture = atlas ? atlas->getTexture("light") : nullptr;
    if (!texture) {
        return;
    }
    // Draws come from decor(), not from the rules() source that the board's own picks use.
    pf::Random& chance = pf::Random::decor();
    // Adds one light with three reversing tweens: along its edge towards the next slot, 30 units
    // across it, and in brightness. Their durations are drawn separately, so the motions do not
    // keep step; a draw of 0.5 between 5 and 10 gives 7.5.
    auto drift = [&](double x, double y, bool alongTop, double nextSlot, bool easeOutBob) {
        auto light = pf::make<pf::Image>(texture);
        light->setAlpha(0.1);
        light->setTouchable(false);
        light->setPosition(x, y);
        _fieldMH_img->addChild(light);
        auto add = [&](std::string_view property, double to, double lo, double hi, std::string_view curve) {
            auto tween = pf::make<pf::Tween>(light, lo + chance.next() * (hi - lo), curve);
            tween->animate(property, to);
            tween->setRepeatCount(0);
            tween->setReverse(true);
            instanse->_clock->add(tween);
        };
        add(alongTop ? "x" : "y", nextSlot, 5, 10, pf::Transitions::EASE_OUT);
        add(alongTop ? "y" : "x", (alongTop ? y : x) + 30, 1, 4,
            easeOutBob ? pf::Transitions::EASE_OUT : pf::Transitions::EASE_IN);
        add("alpha", 1, 1, 5, pf::Transitions::EASE_IN);
    };
    // Slots lie 120 apart from -30, so the top lights start at -30, 90 and so on up to 690, and
    // the last drifts towards 810.
    for (int k = 0; k <= 6; ++k) {
        drift(-30 + 120.0 * k, 0, true, -30 + 120.0 * (k + 1), true);
    }
    for (int k = 1; k <= 5; ++k) {
        // Starting 30 plus its own height above the bottom, the light ends its 30-unit bob with
        // its lower edge on the screen's edge. The right-hand column does the same with the width.
        drift(-30 + 120.0 * k, Dim::H_S - 30 - texture->height(), true, -30 + 120.0 * (k + 1), false);
    }
    for (int k = 0; k <= 4; ++k) {
        drift(0, -30 + 120.0 * k, false, -30 + 120.0 * (k + 1), true);
    }
    for (int k = 1; k <= 3; ++k) {
        drift(Dim::W_S - 30 - texture->width(), -30 + 120.0 * k, false, -30 + 120.0 * (k + 1), false);
    }
}

void BubbleFieldMask::onRemoved(pf::Event&)
{
    destructor();
}

void BubbleFieldMask::destructor()
{
    // Reached from the stage event, from a newer mask's construct() or directly, so a second call
    // must do nothing. The listener is removed early because removeFromParent() below would
    // otherwise fire it again.
    if (_destroyed) {
        return;
    }
    _destroyed = true;
    Log::add("BubbleFieldMask  destructor");
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BubbleFieldMask::onRemoved);
    if (_clock) {
        _clock->purge();
        pf::Juggler::main().remove(_clock.get());
    }
    if (_fieldBG_img) {
        _fieldBG_img->removeFromParent(true);
    }
    if (_fieldBG_img_container) {
        _fieldBG_img_container->removeFromParent(true);
    }
    // The backdrop's texture belongs to its location's atlas, which the screen switch releases.
    _fieldBG_tex = nullptr;
    if (_field_img) {
        _field_img->removeFromParent(true);
    }
    // This texture was created by createCellBG() for this mask alone, so it is disposed of here.
    if (_field_tex) {
        _field_tex->dispose();
    }
    // Cleared only while it still refers to this mask's picture, so another picture put there is
    // left alone.
    if (_fieldBG == _field_img) {
        _fieldBG = nullptr;
    }
    // If the layer has been moved to another parent, it is left there.
    if (_fieldMH_img && _fieldMH_img->parent() == this) {
        _fieldMH_img->removeFromParent(true);
        _fieldMH_img = nullptr;
    }
    removeFromParent(true);
    if (instanse == this) {
        instanse = nullptr;
    }
}

} // namespace hd
