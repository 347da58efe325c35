#pragma once

#include "games/bubble/IBubbleCell.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class Timer;
}

namespace hd {

/// The end-of-level bonus, hero mode: when a level's goals are met with moves left, a banner announces it and the
/// leftover moves turn into L and T bombs, at most five a batch, one every 200 ms, each worth 5 points; after each
/// batch the board fires one special piece and cascades, and the level's end test asks for the next batch until no
/// move is left. One instance serves the whole run.
///
/// Two other modes exist that the game never selects: all leftover moves in one batch, after which every special
/// fires; and extra value on goal pieces instead of bombs, given inside the after-move chain.
///
/// What it needs of the level (the session, its banner and its board) comes through links, which the session fills
/// when the level starts; a link left empty does nothing (a question answers no).
// The first act() shows the hero-mode banner; the banner calls act() again once it has gone.
class MegaHarvest : public pf::Object {
public:
    static constexpr int MODE_ADD_EXTRABONUSES = 1;
    static constexpr int MODE_ADD_BOMBS_ALL = 2;
    static constexpr int MODE_ADD_BOMBS_CASCADE = 3;
    static constexpr double ADD_BOMB_INTERVAL = 200;
    static constexpr int BOMBS_PER_CASCADE = 5;
    static constexpr int SECONDS_FOR_BOMB = 5;
    static constexpr std::string_view MUSIC = "gameplay_megaharvester";

    struct Links {
        /// The level's number and the player's test group.
        std::function<int()> level;
        std::function<std::string()> abTest;
        /// A "time" level.
        std::function<bool()> isTimeLevel;
        std::function<int()> movesLeft;
        /// Seconds left on a time level's clock.
        std::function<double()> timeLeft;
        /// +5 to the score and one move used (or 5 seconds off the clock), with the panel refreshed.
        std::function<void()> convertMoveToScore;
        std::function<void()> convertTimeToScore;
        std::function<void()> stopCountdown;
        /// Shows the banner; when it has gone it sets the bonus active and calls act() again.
        std::function<void()> showBanner;
        /// Ends the level with the end code.
        std::function<void(int)> endGame;
        /// The board: refuse moves, its cells, and fire its special pieces (the first count of them, all for -1);
        /// answers whether it found any.
        std::function<void()> lockField;
        std::function<CellList()> fieldCells;
        std::function<bool(int)> explodeBombsOnField;
        /// The cells whose pieces may gain extra value (goal pieces on cells that are not immune), in cell order.
        std::function<CellList()> extraValueCells;
    };

    static MegaHarvest& getInstance();
    static Links& links() { return getInstance()._links; }

    /// The single entry: shows the banner on the level's first call, converts one batch on each later call.
    void act();
    /// The bonus runs (the banner has gone): piece touches, boosters, pause, the five-moves plate and the back key
    /// refuse.
    static bool isActive();
    /// Above level 1, or above 0 for the test groups "c" and "d".
    bool isAllowed() const;
    /// The way leftover moves are converted: batches of bombs. Nothing in the game selects another mode.
    int harvestMode() const { return _harvestMode; }
    /// Chooses another mode; the game never does.
    void setHarvestMode(int mode) { _harvestMode = mode; }
    /// The extra-value mode's bonus, given by the after-move chain while the bonus runs: each move left gives one
    /// goal piece, drawn at random and again when the moves outnumber them, one extra value and counts 5 points
    /// (5 seconds do on a time level). Answers the number of moves converted; with no goal piece, none.
    int addExtraBonuses();

    /// The pieces of the batch not turned yet.
    std::size_t bombsPending() const { return _bombTargets.size(); }
    /// Stops a batch cut off by the level's end.
    void stop();

protected:
    void construct() override;

private:
    void convert(bool time);
    /// The plain vegetables on unfrozen cells, in cell order.
    void findTargetCandidates();
    void onTick();
    /// No piece to turn and no special to fire: what is left is counted and the level is won.
    void finishWithoutBombs(bool time);

    Links _links;
    pf::Ref<pf::Timer> _timer;
    std::vector<BallRef> _bombTargets;
    std::vector<BallRef> _targetCandidates;
    std::size_t _targetCandidatesCount = 0;
    bool _convertingTime = false;
    int _harvestMode = MODE_ADD_BOMBS_CASCADE;
    /// The mode of the batch under way: after its last bomb, one special fires, or every one in MODE_ADD_BOMBS_ALL.
    int _batchMode = MODE_ADD_BOMBS_CASCADE;
};

} // namespace hd
