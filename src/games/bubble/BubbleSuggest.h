#pragma once

#include "games/bubble/BoardMove.h"
#include "games/bubble/IBubbleCell.h"
#include "platform/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class Timer;
}

namespace hd {

class IBubbleBoard;

/// Finds a move for the player and shows it as a hint 5000 ms after the board has come to rest.
///
/// The search tries every swap of two neighbouring movable pieces on a copy of the board's list and asks the
/// pattern search around both moved pieces; a swap found there becomes the hint only when its BoardMove passes the
/// check that the player's own move passes. Its answer is kept against a text hash of the board, so asking again
/// about an unchanged board costs nothing. The board owns one, made with it.
///
/// It also holds a periodic sale offer, which nothing starts: once shown, it comes back every five minutes.
class BubbleSuggest : public pf::Object {
public:
    /// What the sale offer shows and asks, joined by the level screen's links; with none joined it offers nothing.
    struct SeedsOffer {
        /// No start window, popup or dialog of the start-window scheduler and no tutorial is on screen.
        std::function<bool()> mayOffer;
        /// A first-purchase gold pack is on offer.
        std::function<bool()> needActionPack;
        std::function<void()> openSaleDialog;
        /// The ids of the boosters open at the player's level that the player does not hold.
        std::function<std::vector<std::string>()> boostersToOffer;
        /// Proposes the booster's purchase for gold and refreshes the booster bar after it.
        std::function<void(const std::string& id)> offerBooster;

        bool joined() const { return mayOffer && needActionPack && openSaleDialog && boostersToOffer && offerBooster; }
    };
    static inline SeedsOffer seedsOffer;
    static constexpr double SEEDS_OFFER_TIMEOUT = 300000;
    /// The chance that the offer is the gold sale, when a first-purchase pack is on offer.
    static constexpr double SALE_CHANCE = 0.7;

    static constexpr int SEARCH_DELTAS_COUNT = 9;
    static constexpr int SEARCH_DELTAS[SEARCH_DELTAS_COUNT][2] = {{0, 0},   {-1, 0}, {-2, 0},  {0, -1}, {-1, -1},
                                                                  {-2, -1}, {0, -2}, {-1, -2}, {-2, -2}};
    static constexpr double TIME_TO_SHOW_HINT_STEP = 5000;

    explicit BubbleSuggest(IBubbleBoard& field) : _field(field) {}
    ~BubbleSuggest() override;

    /// Hides a hint on show and shows it again after ms (5000 for 0).
    void startTimer(double ms = 0);
    /// Hides the hint and cancels a pending one.
    void stopTimer();
    void finishAnimation();
    /// The sale offer: the gold sale or a booster the player lacks, when nothing else is on screen; then it sets
    /// its timer to come back after SEEDS_OFFER_TIMEOUT.
    void showSeedsOffer();
    void stopOfferTimer();
    bool offerTimerPending() const { return static_cast<bool>(_startSeedsOfferTimer); }
    void clearCombinations()
    {
        _cache.reset();
        _move.reset();
    }

    /// Sets the suggestion from outside (the tutorial's cells), valid while the board is unchanged.
    void setCache(CellList cells);
    const std::optional<CellList>& cache() const { return _cache; }

    /// A combination already stands on the board.
    bool hasCombinations() const;
    /// The cells that would form a combination, the one to move included; none when the board has no move.
    std::optional<CellList> getSuggestedComboCells();
    /// The move that the last search found, for the cells it gives; none after a search that found none, and none
    /// for cells set from outside.
    const std::optional<BoardMove>& suggestedMove() const { return _move; }

    /// The cells in grid order as text: type, then the piece's type and subtype or "-", each cell ended by "|".
    static std::string boardHash(const CellList& cells);

private:
    std::optional<CellList> searchComboFromPoint(const CellList& copy, int x, int y) const;
    void showHint();

    IBubbleBoard& _field;
    std::optional<CellList> _cache;
    std::optional<BoardMove> _move;
    std::string _cachedHash;
    pf::Ref<pf::Timer> _startAnimationTimer;
    pf::Ref<pf::Timer> _startSeedsOfferTimer;
};

} // namespace hd
