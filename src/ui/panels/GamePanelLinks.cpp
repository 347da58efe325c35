/*
 * Connects the in-level panels to the running session and the board through replaceable function
 * links, so that the panels need not know those classes. The functions installed here look up the
 * session, board or panel each time they are called, and answer with null, false, zero or an empty
 * point when it does not exist. installDefaults fills the links that can be served from here and
 * also sets hooks on several other panels. reset empties the GamePanelLinks members, including
 * ones that installDefaults does not set, such as proof and tryUseBooster, but leaves the hooks on
 * the other classes in place.
 */
#include "ui/panels/GamePanelLinks.h"

#include "ui/panels/CounterPanel.h"

#include "games/bubble/BubbleEvent.h"

#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/balls/BaseBall.h"
#include "ui/ToolkitHooks.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/MegaHarvesterPanel.h"

#include "platform/display/Image.h"

#include <cmath>

namespace hd {

namespace {

constexpr double CELL = IBubbleCell::CELL_SIZE;

/// The board's cell at a point of its main layer, or null outside the grid.
IBubbleCell* cellAtLocal(const BubbleField& board, pf::Point local)
{
    // floor, not a plain cast, because a cast would turn -0.3 into column 0 and accept a point
    // just outside the grid; floor gives -1, which is rejected.
    const int column = static_cast<int>(std::floor(local.x / CELL));
    const int row = static_cast<int>(std::floor(local.y / CELL));
    if (column < 0 || column > 7 || row < 0 || row > 7) {
        return nullptr;
    }
    // Cells are stored column by column: column 2, row 3 is index 2 * 8 + 3 = 19.
    return board.getFieldCells()[static_cast<std::size_t>(column * 8 + row)];
}

IBubbleCell* cellUnder(pf::Point stagePoint)
{
    BubbleField* board = BubbleField::getInstance();
    return board ? cellAtLocal(*board, board->layerMain().globalToLocal(stagePoint)) : nullptr;
}

/// An open cell of the row under the point, looked for to the right in steps growing by half a cell, until past the
/// width of the board's backdrop; the last cell looked at otherwise.
IBubbleCell* cellForLocust(pf::Point stagePoint)
{
    BubbleField* board = BubbleField::getInstance();
    if (!board) {
        return nullptr;
    }
    pf::Point local = board->layerMain().globalToLocal(stagePoint);
    const double limit = BubbleFieldMask::_fieldBG ? BubbleFieldMask::_fieldBG->width() : 8 * CELL;
    IBubbleCell* cell = cellAtLocal(*board, local);
    double step = CELL / 2;
    // A start at 0.2 cells looks next at 0.7, 1.7, 3.2, 5.2 and 7.7, so some columns are passed
    // over. The limit is tested before each step, so the last look may fall outside the grid and
    // give null; callers must expect null or a closed cell.
    while ((!cell || cell->isClosed()) && local.x <= limit) {
        local.x += step;
        step += CELL / 2;
        cell = cellAtLocal(*board, local);
    }
    return cell;
}

} // namespace

void GamePanelLinks::installDefaults()
{
    // Hands out a raw pointer into the session's data, so callers should ask again each time
    // instead of keeping it.
    game = [] {
        BubbleMain* session = BubbleMain::getInstance();
        return session != nullptr && session->gdata() ? session->gdata().get() : nullptr;
    };
    sessionPaused = [] {
        BubbleMain* session = BubbleMain::getInstance();
        return session != nullptr && session->paused();
    };
    addMoves = [](int moves) {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->dispatcher()->dispatchEventWith(std::string(BubbleEvent::ADD_MOVES), false, moves);
        }
    };
    stopCountdown = [] {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->stopCountdown();
        }
    };
    startCountdown = [] {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->startCountdown();
        }
    };
    boardAcceptsMoves = [] {
        BubbleField* board = BubbleField::getInstance();
        return board && board->isEnableMove();
    };
    heroModeActive = [] { return BubbleMain::megaHarvester; };
    cellByCoords = cellUnder;
    cellByCoordsForLocust = cellForLocust;
    selectPiece = [](BallModel* piece) {
        pf::Ref<BubbleBallSelector> selector = BubbleBallSelector::instance();
        if (!selector) {
            return;
        }
        // A null piece, or one that has no view at present, clears the mark instead of leaving it
        // on the earlier piece.
        pf::Ref<BaseBall> view = piece ? BaseBall::existing(*piece) : nullptr;
        if (view) {
            selector->select(view.get());
        } else {
            selector->unselect();
        }
    };
    // Goes through the game link when called, so it follows a replaced link and gives 0 after
    // reset.
    BossPanel::score = [] {
        Game* record = game ? game() : nullptr;
        return record ? record->score() : 0;
    };
    FloatingWordsLayer::counterPosition = [](int goal) {
        CounterPanel* counter = CounterPanel::instance();
        return counter != nullptr ? counter->getCounterPosition(goal) : pf::Point{};
    };
    FloatingWordsLayer::sessionPosition = [] {
        BubbleMain* session = BubbleMain::getInstance();
        return session ? pf::Point{session->x(), session->y()} : pf::Point{};
    };
    MegaHarvesterPanel::closingRunOnScreen = [] { return CookCollectsVegetables::onScreen; };
    ToolkitHooks::deactivateManualBooster = [] {
        if (GamePanel* panel = GamePanel::instance()) {
            panel->deactivateManualBooster(false);
        }
    };
}

// Afterwards the booster bar ignores taps, since an empty boardAcceptsMoves counts as a board that
// takes no moves. A link added to the class needs a line here too, or it would survive the reset.
void GamePanelLinks::reset()
{
    game = {};
    boardAcceptsMoves = {};
    sessionPaused = {};
    heroModeActive = {};
    addMoves = {};
    stopCountdown = {};
    startCountdown = {};
    cellByCoords = {};
    cellByCoordsForLocust = {};
    tryUseBooster = {};
    ballsThatNeedExtraValue = {};
    selectPiece = {};
    makeCursor = {};
    showCursor = {};
    hideCursor = {};
    applyPlusOne = {};
    boosterPlay = {};
    proof = {};
    makeSettingsStrip = {};
    toggleSettingsStrip = {};
    tutorialOnScreen = {};
    tutorialHide = {};
    tutorialHidePointer = {};
    tutorialHintForBooster = {};
    tutorialHoldsTarget = {};
    tutorialSaveFlag = {};
    tutorialFlag = {};
}

} // namespace hd
