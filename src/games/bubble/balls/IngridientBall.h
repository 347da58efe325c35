#pragma once

#include "games/bubble/balls/BallModel.h"

#include <array>

namespace hd {

/// An ingredient: it falls like any piece, never matches, and leaves the board when it reaches its exit.
///
/// `isFallen` marks it as delivered: from then on it is out of play, counted once, and never bound to a cell again.
class IngridientBall : public BallModel {
public:
    static constexpr int INGREDIENT_PEPPER_BOX = 8;
    static constexpr int INGREDIENT_ID_2 = 9;
    static constexpr std::array<int, 2> IDS = {INGREDIENT_PEPPER_BOX, INGREDIENT_ID_2};

    explicit IngridientBall(int kind) { setType(kind); }

    bool isIngridient() const override { return true; }

    /// The exit has begun; answers true the first time only, when the caller starts the flight to the counter.
    bool finishFalling();
    bool exitStarted() const { return _exitStarted; }

    bool isFallen = false;

private:
    bool _exitStarted = false;
};

} // namespace hd
