#pragma once

#include "data/Game.h"
#include "platform/core/Object.h"

#include <functional>

namespace hd {

class BubbleCell;

/// The level's snowball thrower. After every valid move it melts one layer of snow on every snowed-in cell, and on
/// every turn whose number is a multiple of its period it throws its snowballs, one after another, each at a cell
/// drawn afresh from the board's snowball candidates. The level record owns it for the level's life.
class SnowballMachine : public Game::SnowballMachine, public pf::Object {
public:
    /// `throwPeriod` turns between throws (at least 1); `throwCount` balls a throw, its fraction the chance of one
    /// more.
    SnowballMachine(int throwPeriod, double throwCount);

    /// Makes the level record build this machine for levels that throw snowballs; once for the run.
    static void install();

    /// One turn; calls the callback once when the melt and the throw are over.
    void act(std::function<void()> callback) override;
    /// Some cell lost its last layer of snow in this turn.
    bool anySnowdriftMeltdown() const override { return _anySnowdriftMeltdown; }
    int turn() const { return _turn; }

private:
    void afterMelt();
    void throwNext();
    void finish();

    int _throwPeriod;
    double _throwCount;
    int _turn = 0;
    int _ballsToThrow = 0;
    bool _anySnowdriftMeltdown = false;
    std::function<void()> _actCallback;
};

} // namespace hd
