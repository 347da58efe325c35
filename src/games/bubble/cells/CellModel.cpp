/*
 * Applies the board's rules to a single cell and its links to the eight around it. Setters update
 * the fields and then call virtual hooks, through which a derived cell shows the change; the order
 * of field changes and hooks is part of the contract. Links are derived from stored indexes into
 * the board's list, so they appear once linkExchange() has supplied that list. The static
 * functions answer which cells a hazard may take, and swampSpreadTarget() draws one of them.
 */
#include "games/bubble/cells/CellModel.h"

#include "games/bubble/balls/SandWormHoleBall.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace hd {

namespace {

struct Offset {
    int dx;
    int dy;
};

// In the order of the neighbour slots: left, right, top, bottom, bottom-left, bottom-right, top-left, top-right.
constexpr Offset SLOT_OFFSETS[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
// The order of the list of all neighbours: bottom, bottom-left, bottom-right, left, right, top, top-left, top-right.
constexpr int ALL_ORDER[8] = {CellModel::BOTTOM, CellModel::BOTTOM_LEFT, CellModel::BOTTOM_RIGHT, CellModel::LEFT,
                              CellModel::RIGHT,  CellModel::TOP,         CellModel::TOP_LEFT,     CellModel::TOP_RIGHT};

// Piece types 1 to 6 count; an empty reference does not.
bool isVegetable(const BallRef& ball)
{
    return ball && ball->type() >= 1 && ball->type() <= 6;
}

} // namespace

void CellModel::setPos(std::uint32_t x, std::uint32_t y, const CellModel* source)
{
    _x = x;
    _y = y;
    // A copied cell takes the source's indexes as they are, so its links follow the source's place
    // even if x and y differ.
    if (source) {
        _gridIdx = source->_gridIdx;
        _neighborIndexes = source->_neighborIndexes;
    } else {
        // The index packs x above three bits of y: x = 2, y = 5 gives 16 + 5 = 21. This needs y
        // below 8.
        _gridIdx = (x << 3) | y;
        for (int slot = 0; slot < 8; ++slot) {
            const Offset& offset = SLOT_OFFSETS[slot];
            // The casts to int let x = 0 step left to -1 instead of wrapping round to a huge
            // unsigned number.
            _neighborIndexes[static_cast<std::size_t>(slot)] =
                checkBorderAndCalcIndex(static_cast<int>(x) + offset.dx, static_cast<int>(y) + offset.dy);
        }
    }
    if (!_cells.empty()) {
        link();
    }
}

void CellModel::linkExchange(const CellList& cells)
{
    _cells = cells;
    link();
}

void CellModel::link()
{
    _allNeighbors.clear();
    for (int slot = 0; slot < 8; ++slot) {
        const std::uint32_t index = _neighborIndexes[static_cast<std::size_t>(slot)];
        // An index past the list or the 64 grid places gives a null link, which is how a missing
        // neighbour is marked.
        _links[static_cast<std::size_t>(slot)] = index < _cells.size() && index < 64 ? _cells[index] : nullptr;
    }
    // Null links are skipped, so the list may hold fewer than eight cells and a position in it
    // does not tell the direction.
    for (int slot : ALL_ORDER) {
        if (IBubbleCell* neighbour = _links[static_cast<std::size_t>(slot)]) {
            _allNeighbors.push_back(neighbour);
        }
    }
    _allNeighbors.shrink_to_fit();
}

// Writes the fields directly and calls no hooks. The piece is shared with the source, and its own
// position is not touched.
void CellModel::copyStateOf(const CellModel& source)
{
    _type = source._type;
    setPos(source._x, source._y, &source);
    _ball = source._ball;
    _snow = source._snow;
    _keyType = source._keyType;
}

IBubbleCell* CellModel::getNeighborByDir(int dir) const
{
    switch (dir) {
    case 0:
        return neighborBottom();
    case 1:
        return neighborTop();
    case 2:
        return neighborBottomLeft();
    case 3:
        return neighborBottomRight();
    default:
        return nullptr;
    }
}

void CellModel::setBall(BallRef ball)
{
    // A piece that stood here before is let go without pieceDropped(); call clearFromBall() first
    // when its picture has to leave too.
    _ball = std::move(ball);
    if (!_ball) {
        return;
    }
    _ball->setPos(_x, _y);
    if (isSwamp() && isVegetable(_ball)) {
        pieceShown(false);
    }
}

void CellModel::changeType(std::uint32_t type)
{
    _type = type;
    // The piece is dropped or hidden before cellChanged(), so whoever redraws finds the cell in
    // its final state. The hook fires even when the type is the same as before.
    if (type == BLOCKED_MUSHROOM_1X || type == BLOCKED_FLOWER_3X) {
        clearFromBall();
    }
    if (isSwamp() && isVegetable(_ball)) {
        pieceShown(false);
    }
    cellChanged();
}

std::uint32_t CellModel::upgradedType(std::uint32_t type)
{
    // Growing stages rely on consecutive codes: mushroom 62 becomes 63, and 64 becomes 65. Last
    // stages of flower and leaves, and the swamp, give an open cell.
    switch (type) {
    case BLOCKED_FLOWER_1X:
    case BLOCKED_FLOWER_2X:
    case BLOCKED_LEAVES_1X:
    case BLOCKED_LEAVES_2X:
    case BLOCKED_MUSHROOM_1X:
    case BLOCKED_MUSHROOM_2X:
    case BLOCKED_MUSHROOM_3X:
    case BLOCKED_MUSHROOM_4X:
        return type + 1;
    case BLOCKED_FLOWER_3X:
    case BLOCKED_LEAVES_3X:
    case BLOCKED_SWAMP:
        return OPEN;
    default:
        return type;
    }
}

void CellModel::upgradeCellType()
{
    const std::uint32_t from = _type;
    const std::uint32_t to = upgradedType(from);
    if (to == from) {
        return;
    }
    // The hook must run before changeType(), which may drop the piece and redraws the cell.
    blockerStepping(from);
    changeType(to);
    // changeType() only ever hides a piece, so one hidden by the swamp has to be shown again here.
    if (from == BLOCKED_SWAMP && _ball) {
        pieceShown(true);
    }
}

void CellModel::clearFromBall()
{
    if (_ball) {
        // The hook runs while the cell still refers to the piece; the reference is dropped
        // afterwards.
        pieceDropped(_ball);
    }
    _ball.reset();
}

double CellModel::randSort() const
{
    return pf::Random::rules().next();
}

bool CellModel::applySuperPower(int /*value*/, std::uint32_t /*subtype*/)
{
    return collectElement();
}

bool CellModel::applyBoosterPower(std::string_view /*name*/)
{
    return collectElement();
}

bool CellModel::collectElement(int delay)
{
    // Snow goes first, while the piece is still in place, so the piece can receive its snow bonus
    // before it is collected.
    setSnow(0);
    if (!_ball) {
        return false;
    }
    // The cell is emptied before the hook runs, so code called from it sees no piece here and the
    // same piece cannot be collected twice.
    BallRef piece = std::move(_ball);
    _ball.reset();
    pieceCollected(piece, delay);
    return true;
}

void CellModel::pieceCollected(const BallRef& piece, int /*delay*/)
{
    piece->onCollected();
}

void CellModel::upgradeElement(int delay)
{
    if (!_ball) {
        return;
    }
    // A hole's step belongs to its model, which the worm ages; other pieces step through their picture.
    if (auto* hole = dynamic_cast<SandWormHoleBall*>(_ball.get())) {
        hole->upgrade(delay);
        return;
    }
    pieceUpgraded(_ball, delay);
}

void CellModel::setSnow(int layers)
{
    // No change means no hooks and no bonus, so collecting from a cell without snow adds nothing.
    if (layers == _snow) {
        return;
    }
    // The fuse goes out only on the step from bare to covered; further layers do not repeat it.
    if (_snow == 0 && layers > 0 && _ball && _ball->isCherryBomb()) {
        fuseLit(_ball, false);
    }
    _snow = layers;
    // The bonus belongs to reaching zero, not to each layer: going from 3 straight to 0 adds 3
    // once, so a permanent value of 2 becomes 5.
    if (_snow == 0) {
        if (!isImmuneToExtraBonus() && _ball && earnsExtraValue(*_ball)) {
            _ball->setExtraValuePermanent(_ball->extraValuePermanent() + PERMANENT_BONUS_OF_SNOW);
        }
        if (_ball && _ball->isCherryBomb()) {
            fuseLit(_ball, true);
        }
    }
    cellChanged();
}

void CellModel::applySnowball(int layers)
{
    setSnow(layers);
    // The extra value moves over rather than being doubled: permanent 1 and extra 4 become 5 and
    // 0. A second snowball then finds nothing to move.
    if (isSnowCovered() && _ball && _ball->extraValue() > 0) {
        _ball->setExtraValuePermanent(_ball->extraValuePermanent() + _ball->extraValue());
        _ball->setExtraValue(0);
    }
}

std::string CellModel::toString() const
{
    return "{[" + std::to_string(_x) + "," + std::to_string(_y) + "]:" + std::to_string(_type) + ":" +
           (_ball ? _ball->toString() : "null") + "}";
}

// A worm may be taken as well as a prime piece, which sets this apart from the mushroom's rule.
bool CellModel::isVulnerableToSwamp(const IBubbleCell& cell)
{
    const BallRef& ball = cell.ball();
    return cell.getType() == OPEN && ball && (ball->isOfPrimeType() || ball->isWorm());
}

IBubbleCell* CellModel::swampSpreadTarget(const CellList& cells)
{
    constexpr Offset SPREAD[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    std::vector<IBubbleCell*> candidates;
    for (const IBubbleCell* swamp : cells) {
        // Snow on a swamp stops it from spreading; other swamps still count.
        if (!swamp || !swamp->isSwamp() || swamp->isSnowCovered()) {
            continue;
        }
        for (const Offset& step : SPREAD) {
            const std::uint32_t idx =
                checkBorderAndCalcIndex(static_cast<int>(swamp->x()) + step.dx, static_cast<int>(swamp->y()) + step.dy);
            if (idx >= cells.size() || !cells[idx]) {
                continue;
            }
            IBubbleCell* neighbour = cells[idx];
            // A cell beside two swamps is entered once, so it has no greater chance than the
            // others.
            if (std::find(candidates.begin(), candidates.end(), neighbour) == candidates.end()) {
                candidates.push_back(neighbour);
            }
        }
    }
    std::erase_if(candidates, [](const IBubbleCell* cell) { return !isVulnerableToSwamp(*cell); });
    // With no candidate the function returns before drawing, so the rules' random sequence does
    // not advance.
    if (candidates.empty()) {
        return nullptr;
    }
    // The draw is cut down to an index: 0.5 with three candidates gives 1.5 and so the second one.
    // The minimum below keeps the index inside the list should the product reach its size.
    const auto at = static_cast<std::size_t>(pf::Random::rules().next() * static_cast<double>(candidates.size()));
    return candidates[std::min(at, candidates.size() - 1)];
}

bool CellModel::isVulnerableToMushroom(const IBubbleCell& cell)
{
    return cell.getType() == OPEN && cell.ball() && cell.ball()->isOfPrimeType();
}

// The cell's type is not compared with OPEN here, unlike in the mushroom's test; the piece and
// isFrozen() decide.
bool CellModel::isVulnerableToSuperPepper(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->isOfPrimeType() && !cell.isFrozen();
}

bool CellModel::isVulnerableToSnowball(const IBubbleCell& cell)
{
    if (cell.isSnowCovered()) {
        return false;
    }
    const BallRef& ball = cell.ball();
    if (ball && !cell.isFrozen() && (ball->isOfPrimeType() || ball->isCherryBomb())) {
        return true;
    }
    // A mushroom or swamp qualifies even without a piece, as long as no snow lies on it.
    return cell.isMushroom() || cell.isSwamp();
}

} // namespace hd
