#pragma once

#include "platform/core/Object.h"

namespace pf {
class Timer;
}

namespace hd {

/// Hero mode, the end-of-level bonus: once a level's goals are met with moves left, the moves left turn into bombs
/// on the board, five points each, until none is left.
// TODO: the hero-mode banner and its music come with the end-of-level bonus; until then hero mode starts at once
// when asked, and the rest is the least that lets a won level end: five moves a pass become L or T bombs on random
// plain pieces, one every 200 ms, and one of them fires.
class MegaHarvest : public pf::Object {
public:
    static constexpr int BOMBS_PER_PASS = 5;
    static constexpr double BOMB_INTERVAL_MS = 200;
    static constexpr int SECONDS_FOR_BOMB = 5;

    static MegaHarvest& getInstance();

    bool isActive() const;
    /// Above level 1; above level 0 for the test groups C and D.
    bool isAllowed() const;
    /// Starts hero mode, or runs its next pass once it is on.
    void act();

    static void resetForTests();

private:
    void placeBomb();

    pf::Ref<pf::Timer> _timer;
    int _toPlace = 0;
};

} // namespace hd
