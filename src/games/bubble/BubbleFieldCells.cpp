// The board's cell pictures: backdrops, snow drifts and the key-cell icons.
#include "games/bubble/BubbleField.h"

#include "games/bubble/BubbleEvent.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"

#include <string>

namespace hd {

namespace {

constexpr std::string_view FOREGROUND_NAME = "spCellsForeground";
constexpr std::string_view KEY_ICON = "keyCollectPepperbox";
constexpr double SNOW_FADE = 0.7;

// The name doubles as the lookup key for the cell's pictures: column 3, row 5 gives "cell_3_5".
// Renaming it in one place would leave old pictures undiscovered.
std::string viewName(const IBubbleCell& cell)
{
    return "cell_" + std::to_string(cell.x()) + "_" + std::to_string(cell.y());
}

bool belongsToForeground(std::uint32_t type)
{
    return BubbleCell::isLeavesType(type) || BubbleCell::isSwampType(type);
}

} // namespace

// Creates the layer on first use, on top of what the main layer holds then. Later calls leave its
// depth alone unless toTop asks to add it again as the last child.
pf::Sprite& BubbleField::getForegroundCellsLayer(bool toTop)
{
    if (!_foreground) {
        _foreground = pf::make<pf::Sprite>();
        _foreground->setName(std::string(FOREGROUND_NAME));
        _foreground->setTouchable(false);
        _layerMain->addChild(_foreground);
    } else if (toTop) {
        _layerMain->addChild(_foreground);
    }
    return *_foreground;
}

pf::Sprite& BubbleField::cellsLayer()
{
    if (!_backdrop) {
        _backdrop = pf::make<pf::Sprite>();
        // Index 0 puts the backdrops behind everything else in the main layer.
        _layerMain->addChildAt(_backdrop, 0);
    }
    return *_backdrop;
}

void BubbleField::onRedrawCell(pf::Event& event)
{
    const auto cell = event.dataAs<pf::Ref<BubbleCell>>();
    cellsLayer();
    if (cell) {
        // A single redraw inserts its picture at the bottom of the layer, whereas redrawAll
        // appends the pictures in cell order.
        drawCellView(*cell, true);
    }
}

void BubbleField::redrawAll()
{
    cellsLayer();
    for (auto& cell : _cells) {
        drawCellView(*cell);
    }
}

void BubbleField::drawCellView(BubbleCell& cell, bool atBottom)
{
    const std::string name = viewName(cell);
    pf::Sprite& back = cellsLayer();
    pf::Ref<pf::DisplayObject> present = back.getChildByName(name);
    // The picture may sit in either layer, since leaves and swamp are drawn in front and the rest
    // behind, and a cell can change from one kind to the other.
    if (!present) {
        present = getForegroundCellsLayer(true).getChildByName(name);
    }
    auto backdrop = std::dynamic_pointer_cast<BubbleCellBackground>(present);
    // A backdrop that already shows the right type is kept, so repeated redraws do not restart it.
    if (!backdrop || backdrop->type() != cell.getType()) {
        if (backdrop) {
            if (auto* parentLayer = backdrop->parent()) {
                // The old picture is raised within its layer so that its destruction plays above
                // its neighbours.
                parentLayer->addChild(backdrop);
            }
            // Clearing the name hides the dying picture from lookups; otherwise the next redraw
            // could find it instead of its replacement.
            backdrop->setName("");
            backdrop->animateDestroy();
        }
        // Closed and open cells have no backdrop, so a cell that becomes open merely loses its old
        // one.
        if (cell.getType() != IBubbleCell::CLOSE && cell.getType() != IBubbleCell::OPEN) {
            auto made = pf::make<BubbleCellBackground>(cell.getType());
            made->setName(name);
            made->setPosition(cell.x() * double(IBubbleCell::CELL_SIZE), cell.y() * double(IBubbleCell::CELL_SIZE));
            pf::Sprite& layer = belongsToForeground(cell.getType()) ? getForegroundCellsLayer(true) : back;
            if (atBottom) {
                layer.addChildAt(made, 0);
            } else {
                layer.addChild(made);
            }
        }
    }
    // Each cell has a front and a back drift, so pieces can appear between them. Both use the same
    // name, which works because each layer is searched separately.
    drawSnow(cell, getForegroundCellsLayer(), "front");
    drawSnow(cell, back, "back");
}

void BubbleField::drawSnow(BubbleCell& cell, pf::Sprite& layer, std::string_view side)
{
    const std::string name = viewName(cell) + "_snow";
    pf::Ref<pf::DisplayObject> fading = layer.getChildByName(name);
    if (fading) {
        fading->setName("");
        pf::Juggler::main().tween(fading, SNOW_FADE, {{"alpha", 0}}, pf::Transitions::LINEAR, 0,
                                  pf::keep(fading, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
    }
    // This test comes after the fade has started, so a drift on a cell that has just lost its snow
    // still fades out.
    if (!cell.isSnowCovered()) {
        return;
    }
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    // A front drift at snow level 2 uses "snowdrift/front_2".
    const std::string texture = "snowdrift/" + std::string(side) + "_" + std::to_string(cell.snow());
    auto drift = pf::make<pf::Image>(atlas ? atlas->getTexture(texture) : nullptr);
    if (drift->texture()) {
        // The pivot at half the width matches the half-cell offset below: a drift in column 3 is
        // centred at 3.5 cells, whatever its texture's width.
        drift->setPivotX(drift->texture()->width() / 2);
    }
    drift->setName(name);
    drift->setPosition((cell.x() + 0.5) * IBubbleCell::CELL_SIZE, cell.y() * double(IBubbleCell::CELL_SIZE));
    drift->setScale(1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
    layer.addChild(drift);
    if (fading) {
        // The old drift goes back above the new one, so its fade gradually reveals the new level.
        layer.addChild(fading);
    }
}

// The offsets are added after the cell size is applied, so they are in layer units, not cells. The
// factor is relative to the texture's normal size, with the atlas scale divided out.
void BubbleField::addKeyIcon(std::uint32_t column, std::uint32_t row, double dx, double dy, double factor)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    auto icon = pf::make<pf::Image>(atlas ? atlas->getTexture(KEY_ICON) : nullptr);
    icon->setPosition(column * double(IBubbleCell::CELL_SIZE) + dx, row * double(IBubbleCell::CELL_SIZE) + dy);
    icon->setScale(factor / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
    _keyLayer->addChild(icon);
}

void BubbleField::cleanupKeyCells()
{
    // The range from 0 to -1 covers all children, so every key icon goes at once while the layer
    // stays ready for new ones.
    _keyLayer->removeChildren(0, -1, true);
}

} // namespace hd
