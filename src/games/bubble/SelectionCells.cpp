/*
 * Shows which cells an aimed booster points at by fading squares in and out over them. All state
 * is static: init() sets it up and hangs moveCursor() on the board's frame event, and destructor()
 * takes it down and must run before the next init(). While a booster is aimed, moveCursor() finds
 * the cell under the cursor and, when it differs from the last one, stops the old blinks and
 * starts new ones. Running blinks live in a map keyed by the cell's grid index, and each half of a
 * blink starts the next from its tween's callback.
 */
#include "games/bubble/SelectionCells.h"

#include "games/bubble/BubbleField.h"
#include "games/bubble/IBubbleCell.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"

#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

namespace {

constexpr double CELL = IBubbleCell::CELL_SIZE;
/// Half of a blink: up to the peak or down to nothing.
constexpr double HALF_SECONDS = 0.5;

} // namespace

void SelectionCells::init()
{
    _currentCell = nullptr;
    _groupCells.clear();
    _hasGroup = false;
    // The map doubles as the running flag: the blink methods return early while it is null.
    _launchedTweensLinkedToCells = std::make_unique<std::map<std::uint32_t, Blink>>();
    BubbleField* board = BubbleField::getInstance();
    if (!board) {
        return;
    }
    _selectionLayer = pf::make<pf::Sprite>();
    _selectionLayer->setTouchable(false);
    pf::Sprite& main = board->layerMain();
    pf::Sprite& cells = board->cellsLayer();
    main.addChildAt(_selectionLayer, main.getChildIndex(&cells) + 1);
    board->addEventListener(pf::Event::ENTER_FRAME, &SelectionCells::moveCursor);
}

void SelectionCells::destructor()
{
    if (BubbleField* board = BubbleField::getInstance()) {
        board->removeEventListener(pf::Event::ENTER_FRAME, &SelectionCells::moveCursor);
    }
    // Dropping the map alone would leave the tweens running in the juggler, so they are taken out
    // one by one. The squares go with the layer that holds them.
    if (_launchedTweensLinkedToCells) {
        for (auto& [key, blink] : *_launchedTweensLinkedToCells) {
            pf::Juggler::main().remove(blink.tween.get());
        }
    }
    _launchedTweensLinkedToCells.reset();
    _currentCell = nullptr;
    _groupCells.clear();
    _hasGroup = false;
    if (_selectionLayer) {
        _selectionLayer->removeFromParent(true);
        _selectionLayer = nullptr;
    }
}

// Gives null when the cursor is not on the stage or lies off the board. For the locust it gives
// the first cell of the cursor's row.
IBubbleCell* SelectionCells::cellUnderCursor(bool locust)
{
    GamePanel* panel = GamePanel::instance();
    BubbleField* board = BubbleField::getInstance();
    const pf::Ref<pf::DisplayObject> cursor = panel ? panel->getCursor() : nullptr;
    if (!board || !cursor || !cursor->stage() || !cursor->parent()) {
        return nullptr;
    }
    const pf::Point screen = cursor->parent()->localToGlobal({cursor->x(), cursor->y()});
    IBubbleCell* found = GamePanelLinks::cellByCoords ? GamePanelLinks::cellByCoords(screen) : nullptr;
    int column = 0;
    int row = 0;
    if (found) {
        column = static_cast<int>(found->x());
        row = static_cast<int>(found->y());
    } else {
        const pf::Point local = board->layerMain().globalToLocal(screen);
        // The floor matters left of and above the board: -0.3 becomes -1 and is turned away below,
        // while a bare cast would make it 0.
        column = static_cast<int>(std::floor(local.x / CELL));
        row = static_cast<int>(std::floor(local.y / CELL));
    }
    if (locust) {
        // Set before the range test, so a cursor beside the board still picks a row, and one cell
        // stands for the whole row.
        column = 0;
    }
    if (column < 0 || column > 7 || row < 0 || row > 7) {
        return nullptr;
    }
    // Cells are stored column by column: column 2, row 5 is index 2 * 8 + 5 = 21.
    return board->getFieldCells()[static_cast<std::size_t>(column * 8 + row)];
}

void SelectionCells::moveCursor(pf::Event&)
{
    BubbleField* board = BubbleField::getInstance();
    const int booster = board ? board->currentBoosterId : 0;
    if (booster == 0) {
        stopSelectAnimation(_currentCell);
        return;
    }
    const bool locust = booster == LOCUST;
    IBubbleCell* found = cellUnderCursor(locust);
    // An unchanged cell keeps its blink; a restart on each frame would hold the square at alpha 0.
    // Sliding the locust along a row finds the same first cell, so the row blinks on undisturbed.
    if (found == _currentCell) {
        return;
    }
    stopGroupSelection();
    if (locust && found) {
        __findGSFY = found->y();
        _hasGroup = true;
        for (IBubbleCell* cell : board->getFieldCells()) {
            if (cell && cell->y() == __findGSFY) {
                _groupCells.push_back(cell);
            }
        }
        // The old cell may belong to the new row, so its blink has to end before the row starts;
        // afterwards this call would stop the new one.
        stopSelectAnimation(_currentCell);
        _currentCell = found;
        for (IBubbleCell* cell : _groupCells) {
            startSelectAnimation(cell);
        }
        return;
    }
    stopSelectAnimation(_currentCell);
    _currentCell = found;
    startSelectAnimation(found);
}

void SelectionCells::startSelectAnimation(IBubbleCell* cell)
{
    // Keeps one square per cell: a second start would otherwise overwrite the map entry and leave
    // the old square on the layer.
    stopSelectAnimation(cell);
    if (!cell || cell->isClosed() || !_selectionLayer || !_launchedTweensLinkedToCells) {
        return;
    }
    auto quad = pf::make<pf::Quad>(CELL, CELL, SELECTION_COLOR);
    quad->setPosition(CELL * cell->x(), CELL * cell->y());
    quad->setAlpha(0);
    _selectionLayer->addChild(quad);
    blinkHalf(cell, quad, SELECTION_MAX_ALPHA);
}

// Runs one half of the blink and calls itself for the other: alpha 0 to 0.8 in half a second, then
// 0.8 to 0, and so on. Each half stores its own tween in the map, so that stopSelectAnimation()
// removes the one now running.
void SelectionCells::blinkHalf(IBubbleCell* cell, const pf::Ref<pf::DisplayObject>& quad, double to)
{
    if (!_launchedTweensLinkedToCells) {
        return;
    }
    const std::uint32_t key = cell->gridIdx();
    auto tween =
        pf::Juggler::main().tween(quad, HALF_SECONDS, {{"alpha", to}}, pf::Transitions::LINEAR, 0,
                                  pf::weak(quad, [cell, to](pf::DisplayObject& shown) {
                                      if (!_launchedTweensLinkedToCells) {
                                          return;
                                      }
                                      pf::Ref<pf::DisplayObject> alive = shown.self<pf::DisplayObject>();
                                      auto entry = _launchedTweensLinkedToCells->find(cell->gridIdx());
                                      // If the blink was stopped or started anew meanwhile, the
                                      // entry is gone or holds another square, and this old chain
                                      // must end here.
                                      if (entry == _launchedTweensLinkedToCells->end() || entry->second.quad != alive) {
                                          return;
                                      }
                                      blinkHalf(cell, alive, to > 0 ? 0 : SELECTION_MAX_ALPHA);
                                  }));
    (*_launchedTweensLinkedToCells)[key] = Blink{tween, quad};
}

void SelectionCells::stopSelectAnimation(IBubbleCell* cell)
{
    if (!cell || !_launchedTweensLinkedToCells) {
        return;
    }
    auto entry = _launchedTweensLinkedToCells->find(cell->gridIdx());
    if (entry == _launchedTweensLinkedToCells->end()) {
        return;
    }
    pf::Juggler::main().remove(entry->second.tween.get());
    entry->second.quad->removeFromParent(true);
    _launchedTweensLinkedToCells->erase(entry);
}

void SelectionCells::stopGroupSelection()
{
    for (IBubbleCell* cell : _groupCells) {
        stopSelectAnimation(cell);
    }
    _groupCells.clear();
    _hasGroup = false;
}

} // namespace hd
