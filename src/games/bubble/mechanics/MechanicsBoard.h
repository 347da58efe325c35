#pragma once

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BallModel.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace pf {
class DisplayObject;
class EventDispatcher;
class Sprite;
} // namespace pf

namespace hd {

class Game;

/// The board as the boosters and the mechanics use it: its cells, its layers, new pieces, its lock and its fall.
/// The running level's board serves by default; a test installs a board of its own. Every query here reads the
/// cells as they stand, so a mechanic that runs after the level has finished still finds a sound board.
class MechanicsBoard {
public:
    virtual ~MechanicsBoard() = default;

    /// The installed board, else the running level's, else null.
    static MechanicsBoard* current();
    static void install(MechanicsBoard* board) { _installed = board; }
    /// The level goes: every booster and rain still playing stops and lets go of what it shows, the boss forgets
    /// its counter-move, so that the next level starts sound.
    static void levelTeardown();

    virtual const CellList& cells() const = 0;
    /// The piece layer: board units, cell (c, r) from (71c, 71r).
    virtual pf::Sprite& pieceLayer() = 0;
    /// A layer above the pieces, in the same units; what is added there shows on top.
    virtual pf::Sprite& topLayer() = 0;
    /// A new piece of the level code on the cell, in place of the one there (whose picture goes).
    virtual BallRef addBall(std::uint32_t column, std::uint32_t row, int code) = 0;
    virtual void fullDown() = 0;
    virtual void setWeCanMove(bool value) = 0;
    virtual void lockField() = 0;
    /// The cells changed outside any move: the board makes sure that a move is left.
    virtual void recheckPossibleMoves() {}
    virtual bool isFinished() const = 0;
    virtual Game* game() = 0;
    /// Where the after-move chain's events go.
    virtual pf::EventDispatcher* levelDispatcher() = 0;
    /// A mushroom's spores are on their way to the board: until they land, the board does not reshuffle, since a
    /// spore would take a piece out of the reshuffle's flight. The landing of the last one calls
    /// recheckPossibleMoves().
    virtual void sporesLaunched() {}

    IBubbleCell* cellAt(int column, int row) const;
    /// A stage point in board units.
    pf::Point stageToBoard(pf::Point stage);
    pf::Point boardToStage(pf::Point board);
    /// The cell under a stage point, or null off the 8 × 8 grid.
    IBubbleCell* getCellByCoords(pf::Point stage);
    /// The cell under the point if it holds a piece; else the first neighbour holding one, looking down, up, left,
    /// then right; null off the board or when none does.
    IBubbleCell* getNeihgborCellNotEmptyByCoors(pf::Point stage);
    /// The cells whose piece has the type (and the subtype, −1 for any), in grid-index order.
    std::vector<IBubbleCell*> getCellsWithBallsOfType(int type, int subtype = -1) const;
    /// Up to count distinct random open cells holding a plain vegetable or a caterpillar whose type is a goal.
    std::vector<IBubbleCell*> getQuestAvailableRandomCells(std::size_t count = 1);

private:
    static inline MechanicsBoard* _installed = nullptr;
};

} // namespace hd
