/*
 * Searches the board for a swap that makes a combination and shows its cells as a delayed hint.
 * getSuggestedComboCells fills _cache and _move, or setCache fills _cache from outside; showHint
 * and finishAnimation only read _cache, so the cells must be there before the timer fires. A text
 * hash of the board tells whether the cached cells still hold. A separate timer runs the sale
 * offer and shares nothing with the hint.
 */
#include "games/bubble/BubbleSuggest.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "games/bubble/BubbleCombination.h"
#include "games/bubble/IBubbleBoard.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"

#include <numeric>
#include <utility>

namespace hd {

namespace {

constexpr int SIZE = FieldMeasures::FIELD_SIZE;

/// 0 … 7 in a fresh random order (Fisher–Yates on the rules' chance).
std::vector<int> shuffledIndices()
{
    std::vector<int> order(SIZE);
    std::iota(order.begin(), order.end(), 0);
    pf::Random& random = pf::Random::rules();
    for (int i = SIZE - 1; i > 0; --i) {
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.nextInt(i + 1))]);
    }
    return order;
}

// Column-major, the same order as BubblePosition::gridIdx, so both index one cell list.
std::size_t indexOf(int x, int y)
{
    return static_cast<std::size_t>(x * SIZE + y);
}

} // namespace

BubbleSuggest::~BubbleSuggest()
{
    // Stopped directly, as stopTimer would also call the field about the cached cells.
    if (_startAnimationTimer) {
        _startAnimationTimer->stop();
    }
    stopOfferTimer();
}

// The commas and "|" keep neighbouring numbers apart: types 1 and 12 must not read like 11 and 2.
std::string BubbleSuggest::boardHash(const CellList& cells)
{
    std::string hash;
    for (const IBubbleCell* cell : cells) {
        hash += std::to_string(cell->getType()) + ",";
        if (const BallRef& ball = cell->ball()) {
            hash += std::to_string(ball->type()) + "," + std::to_string(ball->getSubType());
        } else {
            hash += "-";
        }
        hash += "|";
    }
    return hash;
}

void BubbleSuggest::setCache(CellList cells)
{
    _cache = std::move(cells);
    // The search's move does not belong to cells given from outside.
    _move.reset();
    // The hash is taken from the board as it stands now, so the cells must be set for this very
    // state.
    _cachedHash = boardHash(_field.getFieldCells());
}

bool BubbleSuggest::hasCombinations() const
{
    const CellList& cells = _field.getFieldCells();
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            if (BubbleCombination::searchForCombination(cells, x, y)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<CellList> BubbleSuggest::getSuggestedComboCells()
{
    const std::string hash = boardHash(_field.getFieldCells());
    if (_cache && _cachedHash == hash) {
        return _cache;
    }
    // A search that finds nothing leaves _cache empty, so the next call searches again even if the
    // hash is the same.
    _cachedHash = hash;
    _cache.reset();
    _move.reset();
    const std::vector<int> rows = shuffledIndices();
    const std::vector<int> columns = shuffledIndices();
    // Only pointers are copied: swapping them here changes neither the field's list nor the cells.
    CellList copy = _field.getFieldCells();
    // Right and down are enough, since the pair with the left or upper neighbour is reached from
    // that neighbour. With 8 columns and rows this makes 2 × 7 × 8 = 112 pairs.
    static constexpr int DIRECTIONS[2][2] = {{1, 0}, {0, 1}};
    for (int r : rows) {
        for (int c : columns) {
            for (const auto& direction : DIRECTIONS) {
                const int c2 = c + direction[0];
                const int r2 = r + direction[1];
                if (c2 >= SIZE || r2 >= SIZE) {
                    continue;
                }
                const std::size_t a = indexOf(c, r);
                const std::size_t b = indexOf(c2, r2);
                if (!copy[a]->isEnabledForMove() || !copy[b]->isEnabledForMove()) {
                    continue;
                }
                std::swap(copy[a], copy[b]);
                // Around the piece that moved right or down, and then around the one that moved left or up: a move
                // made only by the second (A A B A) is a move as well.
                std::optional<CellList> found = searchComboFromPoint(copy, c2, r2);
                if (!found) {
                    found = searchComboFromPoint(copy, c, r);
                }
                // Undone before any exit from this step, or the later pairs would be tried on a
                // changed board.
                std::swap(copy[a], copy[b]);
                if (!found) {
                    continue;
                }
                // The hint offers only what the board takes from the player's hand: the move's own check decides.
                const BoardMove move(BubblePosition(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r)),
                                     BubblePosition(static_cast<std::uint32_t>(c2), static_cast<std::uint32_t>(r2)));
                if (move.check(_field, _field.getFieldCells())) {
                    _move = move;
                    _cache = std::move(found);
                    return _cache;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<CellList> BubbleSuggest::searchComboFromPoint(const CellList& copy, int x, int y) const
{
    // The offsets only go left and up, so the lower bound is the only one to check. From (1, 0)
    // just (1, 0) and (0, 0) are searched, and the other seven are skipped.
    for (const auto& delta : SEARCH_DELTAS) {
        const int ox = x + delta[0];
        const int oy = y + delta[1];
        if (ox < 0 || oy < 0) {
            continue;
        }
        CombinationRef combination = BubbleCombination::searchForCombination(copy, ox, oy, copy[indexOf(ox, oy)]);
        if (!combination) {
            continue;
        }
        CellList cells;
        for (const BubblePosition& position : combination->cellCoordinates) {
            // The copy is still swapped here, so the index under the moved piece yields the cell
            // where that piece stands now. That is how the hint marks the piece to move and not
            // its target.
            cells.push_back(copy[position.gridIdx()]);
        }
        return cells;
    }
    return std::nullopt;
}

void BubbleSuggest::startTimer(double ms)
{
    stopTimer();
    const double delay = ms == 0 ? TIME_TO_SHOW_HINT_STEP : ms;
    _startAnimationTimer = pf::Timer::after(delay, pf::weak(this, &BubbleSuggest::showHint));
}

void BubbleSuggest::stopTimer()
{
    finishAnimation();
    if (_startAnimationTimer) {
        _startAnimationTimer->stop();
        _startAnimationTimer.reset();
    }
}

void BubbleSuggest::showSeedsOffer()
{
    // Drops a pending timer, so a call from outside cannot leave two offers running side by side.
    stopOfferTimer();
    const SeedsOffer& offer = seedsOffer;
    if (offer.joined() && offer.mayOffer()) {
        const bool pack = offer.needActionPack();
        pf::Random& random = pf::Random::decor();
        // With a pack on offer, a draw of 0.5 opens the sale, while 0.8 proposes a booster, or the
        // sale after all if there is none to propose. Without a pack only a booster can come.
        if (random.next() < SALE_CHANCE && pack) {
            offer.openSaleDialog();
        } else if (std::vector<std::string> ids = offer.boostersToOffer(); !ids.empty()) {
            offer.offerBooster(ids[static_cast<std::size_t>(random.nextInt(static_cast<int>(ids.size())))]);
        } else if (pack) {
            offer.openSaleDialog();
        }
    }
    // Set again even when nothing was offered, so a blocked offer gets another try.
    _startSeedsOfferTimer = pf::Timer::after(SEEDS_OFFER_TIMEOUT, pf::weak(this, &BubbleSuggest::showSeedsOffer));
}

void BubbleSuggest::stopOfferTimer()
{
    if (_startSeedsOfferTimer) {
        _startSeedsOfferTimer->stop();
        _startSeedsOfferTimer.reset();
    }
}

// Reads the shown cells from _cache, so a hint has to be hidden before the cache is cleared or
// replaced.
void BubbleSuggest::finishAnimation()
{
    if (!_cache) {
        return;
    }
    for (IBubbleCell* cell : *_cache) {
        if (cell->ball()) {
            _field.hideHint(*cell->ball());
        }
    }
}

void BubbleSuggest::showHint()
{
    // Clears the timer that has just fired and hides a hint still on show before the new one
    // starts.
    stopTimer();
    if (!_cache) {
        return;
    }
    for (IBubbleCell* cell : *_cache) {
        if (cell->ball()) {
            _field.showHint(*cell->ball());
        }
    }
}

} // namespace hd
