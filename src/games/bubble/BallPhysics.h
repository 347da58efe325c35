#pragma once

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/vo/BubbleActionVO.h"
#include "platform/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace hd {

class BallTrajectory;
class IBubbleBoard;

/// How the pieces fall after a collection: straight down, across holes in the board's shape, diagonally past
/// obstacles, new pieces dropping in, ingredients leaving at their exits.
///
/// A fall is computed in one go on the live cells, which hold their final pieces when it returns; the packs, one
/// per tick of the fall, only replay the changes on screen. Nothing is kept from one fall to the next but the
/// recorded paths, which nothing fills in play.
class BallPhysics {
public:
    static constexpr double SPEED_FACTOR = 1.14;
    static constexpr double LEAVING_SPEED_FACTOR = 114;

    /// The cells addressed as a table, [column][row].
    using CellTable = std::array<std::array<IBubbleCell*, 8>, 8>;

    BallPhysics() = delete;

    /// Computes one fall and answers its packs in playing order; empty when nothing had to move.
    static std::vector<BubbleActionPack> fallDown(IBubbleBoard& board, const CellList& cells);
    /// A cell with only closed cells below it.
    static bool isBottomCell(const CellList& cells, const IBubbleCell& cell);
    /// Copies of the cells (type, place, piece, snow and key) for a trial fall; the copies share the pieces but
    /// placing a piece in a copy leaves the piece's own position alone. A trial fall on them still takes its new
    /// pieces from the board. No flow of the board calls it.
    static std::vector<std::unique_ptr<IBubbleCell>> createField(const CellList& cells);

    /// The recorded paths of the last fall's pieces. Every fall empties it; only createTrajectoriesFromAnimData
    /// fills it, and the board empties it when it goes.
    static std::vector<pf::Ref<BallTrajectory>>& animTrajectories();
    /// Turns the packs of a fall into one recorded path per piece, added to animTrajectories(): a record that
    /// continues a path carries it, and a piece that stays put in a pack waits a step on its path. No flow of the
    /// board calls it, so pieces move by their own steps.
    static void createTrajectoriesFromAnimData(const std::vector<BubbleActionPack>& animData);
    /// An older form of the diagonal slide, over the cells as a table and without the obstacles of drop cells:
    /// under each obstacle the first free cell takes a movable piece from diagonally above it, the side tried first
    /// drawn each time, and no piece moves twice. Answers the moves, which the cells already show. No flow of the
    /// board calls it.
    static BubbleActionPack diagonalFallStep(const CellTable& table);
};

} // namespace hd
