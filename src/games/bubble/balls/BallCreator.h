#pragma once

#include "games/bubble/balls/BallModel.h"

namespace hd {

/// Turns a level code, which packs a piece's type and subtype into one number, into a new piece.
class BallCreator {
public:
    /// The highest piece type that the combination patterns count.
    static constexpr int N_BALLS = 23;

    BallCreator() = delete;

    /// A new piece for the code, not yet on the board. A code the table does not name gives a plain piece whose
    /// type is the code itself.
    static BallRef createBall(int code);
};

} // namespace hd
