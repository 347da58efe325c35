/*
 * Works out how pieces fall, slide and refill the field, changing the cells as it goes and
 * returning the steps as packs of records. Each pack is one step in which a piece moves at most
 * once; fallDown adds packs until one stays empty. createTrajectoriesFromAnimData then joins those
 * records into one path per piece, in a shared list that fallDown empties at its start. In the
 * flat cell list, x is the column, y the row counted downward, and a cell's index is x * SIZE + y.
 */
#include "games/bubble/BallPhysics.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "com/tovrel/mossgrange/constants/KeyCellType.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/IBubbleBoard.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/trajectory/BallTrajectory.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace hd {

namespace {

constexpr int SIZE = FieldMeasures::FIELD_SIZE;

/// A cell under which the pieces beside it slide in: closed or frozen, blocked, or holding a piece that cannot move.
bool standsInTheWay(const IBubbleCell& cell)
{
    return cell.isAntiMove() || cell.isBlocked() || (cell.ball() && !cell.ball()->isMovable());
}

// Call it before the cells change: the piece is read from the source cell, which is emptied
// afterwards.
ActionRef makeMove(const BubblePosition& from, const BubblePosition& to, const BallRef& piece)
{
    auto record = std::make_shared<BubbleActionVO>();
    record->actionType = BubbleAction::MOVE;
    record->from = from;
    record->to = to;
    record->manualBall = piece;
    record->speedFactor = BallPhysics::SPEED_FACTOR;
    return record;
}

/// A detached copy of a cell, for trials.
class CellCopy : public IBubbleCell {
public:
    // The piece is shared with the source cell, not cloned. Moving it between copies leaves the
    // real cells alone, but changing the piece itself shows in both.
    explicit CellCopy(const IBubbleCell& source)
        : _x(source.x()),
          _y(source.y()),
          _type(source.getType()),
          _key(source.keyType()),
          _snow(source.snow()),
          _ball(source.ball())
    {
    }

    std::uint32_t x() const override { return _x; }
    std::uint32_t y() const override { return _y; }
    std::uint32_t getType() const override { return _type; }
    int keyType() const override { return _key; }
    int snow() const override { return _snow; }
    const BallRef& ball() const override { return _ball; }
    void setBall(BallRef ball) override { _ball = std::move(ball); }

private:
    std::uint32_t _x;
    std::uint32_t _y;
    std::uint32_t _type;
    int _key;
    int _snow;
    BallRef _ball;
};

/// The state of one fall.
class Fall {
public:
    // Keeps references only, so the board and the cell list must outlive the fall.
    Fall(IBubbleBoard& board, const CellList& cells) : _board(board), _cells(cells) {}

    std::vector<BubbleActionPack> run();

private:
    IBubbleCell* cell(int x, int y) const
    {
        // Outside the field gives null. The diagonal pass relies on this at the left and right
        // edges; the other passes stay in range and use the result unchecked.
        return x >= 0 && y >= 0 && x < SIZE && y < SIZE ? _cells[static_cast<std::size_t>(x * SIZE + y)] : nullptr;
    }
    static BubblePosition at(int x, int y) { return BubblePosition(x, y); }

    void dropDeliveredIngredients();
    void exitPass();
    void verticalPass();
    void refillPass();
    void diagonalPass();
    void landingPass();
    void recordMove(int fromX, int fromY, int toX, int toY);
    void addPiece(int x, int y);

    bool acted(const BubblePosition& p) const { return std::find(_acted.begin(), _acted.end(), p) != _acted.end(); }
    bool falling(const BubblePosition& p) const
    {
        return std::find(_falling.begin(), _falling.end(), p) != _falling.end();
    }
    int topRow(int x) const;
    bool isDropKeyLockedCell(int x, int y) const;
    bool isObstacle(int x, int y) const;

    IBubbleBoard& _board;
    const CellList& _cells;
    BubbleActionPack* _pack = nullptr;
    // Cells that received a piece in the current pack. A piece standing on one may not move again
    // until the next pack.
    std::vector<BubblePosition> _acted;
    // Cells whose pieces are in motion, carried from pack to pack until landingPass finds them at
    // rest.
    std::vector<BubblePosition> _falling;
};

// With refill and exits off, a single piece that drops once gives two packs: the first holds its
// MOVE, the second its landing JUMP. The third stays empty, is removed and ends the loop.
std::vector<BubbleActionPack> Fall::run()
{
    dropDeliveredIngredients();
    std::vector<BubbleActionPack> packs;
    const bool exits = _board.hasIngridients();
    const bool refill = _board.isRefillOn();
    while (true) {
        packs.emplace_back();
        // Taken anew for each pack, since growing the vector can move the earlier ones.
        _pack = &packs.back();
        if (exits) {
            // Runs before the moves, so an ingredient that reaches its exit in one pack leaves in
            // the next.
            exitPass();
        }
        _acted.clear();
        std::size_t before = 0;
        // A slide or a drop can free a cell for another piece, so the passes repeat until a round
        // adds no record. This ends because pieces that have moved or been added stay put for the
        // rest of the pack.
        do {
            before = _pack->size();
            verticalPass();
            // Without refill pieces only fall straight down; slides from the sides are skipped
            // too.
            if (refill) {
                refillPass();
                diagonalPass();
            }
        } while (_pack->size() > before);
        // Must follow the loop: only then is it settled which pieces did not move in this pack.
        landingPass();
        if (_pack->empty()) {
            packs.pop_back();
            return packs;
        }
    }
}

void Fall::dropDeliveredIngredients()
{
    // An ingredient that the match search has delivered is already on its way to the counter: its cell lets it go
    // without a record, so it is neither announced again nor moved nor bound to the cell once more.
    for (IBubbleCell* c : _cells) {
        const auto* ingredient = dynamic_cast<const IngridientBall*>(c->ball().get());
        if (ingredient && ingredient->isFallen) {
            c->setBall(nullptr);
        }
    }
}

void Fall::exitPass()
{
    const bool keyMode = _board.hasKeyCollectPepperbox();
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        IBubbleCell& c = *_cells[i];
        if (!c.ball() || !c.ball()->isIngridient()) {
            continue;
        }
        // With collecting cells on the board an ingredient leaves only through one of them;
        // otherwise it leaves from the lowest open cell of its column.
        const bool leaves =
            keyMode ? c.keyType() == KeyCellType::COLLECT_PEPPERBOX : BallPhysics::isBottomCell(_cells, c);
        if (!leaves) {
            continue;
        }
        const BubblePosition position = at(static_cast<int>(i) / SIZE, static_cast<int>(i) % SIZE);
        auto record = std::make_shared<BubbleActionVO>();
        record->actionType = BubbleAction::MOVE;
        record->from = position;
        // Start and end are the same cell; the falldown flag is what marks the record as a
        // departure.
        record->to = position;
        record->falldown = true;
        record->manualBall = c.ball();
        record->speedFactor = BallPhysics::LEAVING_SPEED_FACTOR;
        _pack->push_back(record);
        c.setBall(nullptr);
        // The piece is gone: it lands nowhere.
        _falling.erase(std::remove(_falling.begin(), _falling.end(), position), _falling.end());
    }
}

void Fall::verticalPass()
{
    // Goes from the bottom up so that a column shifts together. With row 5 free and pieces in rows
    // 3 and 4, the lower one moves to 5 and frees row 4 for the upper one in the same pass. The
    // last row has nothing below it.
    for (int y = SIZE - 2; y >= 0; --y) {
        for (int x = 0; x < SIZE; ++x) {
            if (!cell(x, y)->isEnabledForMove() || acted(at(x, y))) {
                continue;
            }
            for (int target = y + 1; target < SIZE; ++target) {
                IBubbleCell* below = cell(x, target);
                // Pieces pass through closed cells: from row 2, with rows 3 and 4 closed, a piece
                // goes to a free row 5 in one record. The first cell that is not closed decides,
                // free or not.
                if (below->isClosed()) {
                    continue;
                }
                if (below->isFree()) {
                    recordMove(x, y, x, target);
                }
                break;
            }
        }
    }
}

// The first cell from the top that is not closed, or -1 when the whole column is closed.
int Fall::topRow(int x) const
{
    for (int y = 0; y < SIZE; ++y) {
        if (!cell(x, y)->isClosed()) {
            return y;
        }
    }
    return -1;
}

void Fall::refillPass()
{
    // Once the board has any drop cell, new pieces appear only on free drop cells, wherever they
    // lie, and the tops of the other columns stay without supply.
    if (_board.hasAnyDropKey()) {
        for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
            const IBubbleCell& c = *_cells[static_cast<std::size_t>(i)];
            const bool dropKey = c.keyType() == KeyCellType::DROP_ALL || c.keyType() == KeyCellType::DROP_ELEMENTS;
            if (dropKey && c.isFree()) {
                addPiece(i / SIZE, i % SIZE);
            }
        }
        return;
    }
    for (int x = 0; x < SIZE; ++x) {
        const int y = topRow(x);
        if (y >= 0 && cell(x, y)->isFree()) {
            addPiece(x, y);
        }
    }
}

// The top open cell of a column that gets no supply of its own because the board uses drop cells
// elsewhere. Counting it as an obstacle lets the cells below it fill from the sides.
bool Fall::isDropKeyLockedCell(int x, int y) const
{
    const IBubbleCell* c = cell(x, y);
    return _board.hasAnyDropKey() && topRow(x) == y && c->keyType() != KeyCellType::DROP_ALL &&
           c->keyType() != KeyCellType::DROP_ELEMENTS;
}

bool Fall::isObstacle(int x, int y) const
{
    return standsInTheWay(*cell(x, y)) || isDropKeyLockedCell(x, y);
}

void Fall::diagonalPass()
{
    pf::Random& random = pf::Random::rules();
    for (int y = SIZE - 2; y >= 0; --y) {
        for (int x = 0; x < SIZE; ++x) {
            if (!isObstacle(x, y)) {
                continue;
            }
            // Looks down from the obstacle for a free cell that a side neighbour one row higher
            // can fill. For an obstacle at (4, 2), cell (4, 3) is tried from (3, 2) and (5, 2),
            // then (4, 4) from (3, 3) and (5, 3). An occupied cell ends the search.
            for (int r = y + 1; r < SIZE; ++r) {
                IBubbleCell* below = cell(x, r);
                if (below->isClosed()) {
                    continue;
                }
                if (!below->isFree()) {
                    break;
                }
                // Picks the side tried first; the other is the fallback. The number is drawn even
                // when neither side has a piece, so moving this draw changes the sequence that
                // later users of the generator get.
                const int first = random.next() < 0.5 ? 1 : -1;
                bool filled = false;
                for (int side : {first, -first}) {
                    const IBubbleCell* source = cell(x + side, r - 1);
                    if (source && source->isEnabledForMove() && !acted(at(x + side, r - 1))) {
                        recordMove(x + side, r - 1, x, r);
                        filled = true;
                        break;
                    }
                }
                if (filled) {
                    break;
                }
            }
        }
    }
}

void Fall::landingPass()
{
    std::vector<BubblePosition> still;
    for (const BubblePosition& position : _falling) {
        // A falling piece that moved or appeared in this pack is still under way; one that did not
        // has landed and gets its JUMP.
        if (acted(position)) {
            still.push_back(position);
            continue;
        }
        auto record = std::make_shared<BubbleActionVO>();
        record->actionType = BubbleAction::JUMP;
        record->from = position.clone();
        record->to = position.clone();
        record->speedFactor = BallPhysics::SPEED_FACTOR;
        _pack->push_back(record);
    }
    _falling = std::move(still);
}

void Fall::recordMove(int fromX, int fromY, int toX, int toY)
{
    IBubbleCell& source = *cell(fromX, fromY);
    IBubbleCell& target = *cell(toX, toY);
    const BubblePosition from = at(fromX, fromY);
    const BubblePosition to = at(toX, toY);
    _pack->push_back(makeMove(from, to, source.ball()));
    target.setBall(source.ball());
    source.setBall(nullptr);
    _acted.push_back(to);
    // The entry follows the piece, so a fall from (2, 3) over (2, 4) to (2, 5) leaves one entry
    // and gives one landing.
    auto entry = std::find(_falling.begin(), _falling.end(), from);
    if (entry != _falling.end()) {
        *entry = to;
    } else {
        _falling.push_back(to);
    }
}

void Fall::addPiece(int x, int y)
{
    IBubbleCell& target = *cell(x, y);
    BallRef ball = _board.createBall(_board.getRandBallType(target), -1);
    const BubblePosition position = at(x, y);
    auto record = std::make_shared<BubbleActionVO>();
    // The record has no start cell, so the path builder begins a new path for it.
    record->actionType = BubbleAction::ADD;
    record->to = position;
    record->manualBall = ball;
    record->speedFactor = BallPhysics::SPEED_FACTOR;
    _pack->push_back(record);
    target.setBall(ball);
    _acted.push_back(position);
    if (!falling(position)) {
        _falling.push_back(position);
    }
}

} // namespace

// Changes the given cells directly; for a trial, pass copies from createField. The shared paths
// are cleared in either case.
std::vector<BubbleActionPack> BallPhysics::fallDown(IBubbleBoard& board, const CellList& cells)
{
    animTrajectories().clear();
    Fall fall(board, cells);
    return fall.run();
}

// The caller owns the copies and must keep them alive as long as a list of plain pointers to them
// is in use.
std::vector<std::unique_ptr<IBubbleCell>> BallPhysics::createField(const CellList& cells)
{
    std::vector<std::unique_ptr<IBubbleCell>> copies;
    copies.reserve(cells.size());
    for (const IBubbleCell* cell : cells) {
        copies.push_back(std::make_unique<CellCopy>(*cell));
    }
    return copies;
}

std::vector<pf::Ref<BallTrajectory>>& BallPhysics::animTrajectories()
{
    static std::vector<pf::Ref<BallTrajectory>> trajectories;
    return trajectories;
}

// Expects the packs of the latest fallDown, in order, and adds to the shared list. A MOVE to (2,
// 4) in pack 0 begins a path, and the JUMP from (2, 4) in pack 1 continues it because the path's
// last position matches.
void BallPhysics::createTrajectoriesFromAnimData(const std::vector<BubbleActionPack>& animData)
{
    std::vector<pf::Ref<BallTrajectory>>& paths = animTrajectories();
    for (std::size_t packIndex = 0; packIndex < animData.size(); ++packIndex) {
        // A path that a record continues is no longer idle in this pack; the paths begun here wait for the next.
        std::vector<bool> idle(paths.size(), true);
        std::vector<pf::Ref<BallTrajectory>> begun;
        for (const ActionRef& record : animData[packIndex]) {
            pf::Ref<BallTrajectory> path;
            if (record->actionType != BubbleAction::ADD && record->from) {
                const std::string source = record->from->toString();
                // A piece takes one step a pack, so only a path not yet continued in this pack can be its own.
                for (std::size_t i = 0; i < paths.size() && !path; ++i) {
                    if (idle[i] && paths[i]->lastItem() && paths[i]->lastItem()->toString() == source) {
                        path = paths[i];
                        idle[i] = false;
                        record->trajectory = path;
                    }
                }
            }
            if (!path) {
                path = pf::make<BallTrajectory>(record->manualBall, static_cast<int>(packIndex));
                begun.push_back(path);
            }
            path->addItem(record->actionType, record->to);
        }
        // Paths without a record in this pack still get an item, so each path advances once per
        // pack and stays in step with the others.
        for (std::size_t i = 0; i < idle.size(); ++i) {
            if (idle[i]) {
                paths[i]->addItem();
            }
        }
        // Added only after the pack is done: `idle` is sized for the older paths, and a path begun
        // here must not be continued in the same pack.
        paths.insert(paths.end(), begun.begin(), begun.end());
    }
}

// Does one round of slides on a table indexed by column, then row, and changes its cells. It
// follows the same search as diagonalPass but ignores drop cells and records neither landings nor
// new pieces.
BubbleActionPack BallPhysics::diagonalFallStep(const CellTable& table)
{
    auto cell = [&table](int x, int y) -> IBubbleCell* {
        return x >= 0 && y >= 0 && x < SIZE && y < SIZE
                   ? table[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]
                   : nullptr;
    };
    BubbleActionPack pack;
    // Cells filled during this call; a piece that has just slid in is not taken as a source again.
    std::vector<const IBubbleCell*> moved;
    pf::Random& random = pf::Random::rules();
    for (int y = SIZE - 2; y >= 0; --y) {
        for (int x = 0; x < SIZE; ++x) {
            if (!standsInTheWay(*cell(x, y))) {
                continue;
            }
            for (int r = y + 1; r < SIZE; ++r) {
                IBubbleCell& below = *cell(x, r);
                if (below.isClosed()) {
                    continue;
                }
                if (!below.isFree()) {
                    break;
                }
                const int first = random.next() < 0.5 ? 1 : -1;
                IBubbleCell* source = nullptr;
                for (int side : {first, -first}) {
                    IBubbleCell* candidate = cell(x + side, r - 1);
                    if (!source && candidate && candidate->isEnabledForMove() &&
                        std::find(moved.begin(), moved.end(), candidate) == moved.end()) {
                        source = candidate;
                    }
                }
                // Neither side can supply this cell, so the next one down is tried.
                if (!source) {
                    continue;
                }
                pack.push_back(makeMove(BubblePosition(source->x(), source->y()), BubblePosition(below.x(), below.y()),
                                        source->ball()));
                below.setBall(source->ball());
                source->setBall(nullptr);
                moved.push_back(&below);
                break;
            }
        }
    }
    return pack;
}

bool BallPhysics::isBottomCell(const CellList& cells, const IBubbleCell& cell)
{
    // In the last row the loop does not run and the answer is true. Higher up, one cell below that
    // is not closed is enough for false, even if it is occupied.
    for (std::uint32_t y = cell.y() + 1; y < static_cast<std::uint32_t>(SIZE); ++y) {
        if (!cells[cell.x() * SIZE + y]->isClosed()) {
            return false;
        }
    }
    return true;
}

} // namespace hd
