#pragma once

#include "games/bubble/balls/BallModel.h"

#include <cstdint>

namespace hd {

/// What a question piece becomes when it is matched: plain, a stripe, a bomb or a super piece, by weight.
class QuestionBall {
public:
    explicit QuestionBall(BallRef ball) : _ball(std::move(ball)) {}

    /// Draws a subtype with the rules' chance.
    static std::uint32_t generateBallType();
    /// The subtype for a draw r in [0, 0.8): below 0.2 a super bomb, then bomb, vertical stripe, horizontal stripe,
    /// and from 0.6 plain.
    static std::uint32_t subtypeForDraw(double r);

    /// Turns the wrapped piece into a drawn subtype.
    void activate();

private:
    BallRef _ball;
};

} // namespace hd
