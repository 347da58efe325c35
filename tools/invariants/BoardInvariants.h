#pragma once

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace hd {
class BaseBall;
class BubbleField;
} // namespace hd

namespace hd::test {

/// What must hold of a board whenever it rests, whatever was played on it: nothing queued or registered, each
/// piece in exactly one cell and drawn there, no line of three left standing, a trial fall that moves nothing, the
/// hint search agreeing with trying every swap of two movable pieces, and every ingredient made either on the
/// board or delivered. Random play and the scenario tests check it after every move.
class BoardInvariants {
public:
    /// One line for every rule broken; empty when all hold.
    static std::vector<std::string> check(BubbleField& field);

    /// The pictures of pieces on the board's main layer, not yet released, whose piece no cell holds.
    static std::vector<pf::Ref<BaseBall>> picturesWithoutCell(BubbleField& field);

    /// True when some swap of two neighbouring movable pieces makes a line, found by trying every one.
    static bool anySwapMakesALine(BubbleField& field);
};

} // namespace hd::test
