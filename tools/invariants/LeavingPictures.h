#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace hd {
class BallModel;
class BaseBall;
class BubbleField;
} // namespace hd

namespace hd::test {

/// Watches the pictures that stand on a resting board with no cell holding their piece. A piece that has left the
/// board, eaten by the worm say, may still be seen on its way out for a while; that way out plays on the game's
/// animation clock, which stands still while the game is in the background, so only the resting frames in which
/// the clock ran count towards its time. It also notes, every frame, which cell held each piece last, so that a
/// picture that stays too long can be told about: what it shows, where it stands, what moves it, where it was.
class LeavingPictures {
public:
    /// Every frame, whatever the board does: notes the cell of every piece held. A new board starts afresh.
    void noteFrame(BubbleField& field, std::int64_t frame);
    /// A frame of the resting board: each picture without a cell counts the frame, as a running one when the
    /// animation clock ran in it; pictures that have gone or found a cell are forgotten.
    void restingFrame(BubbleField& field, bool clockRan);
    /// The first picture that has stood more than limit running frames without a cell, told in one line.
    std::optional<std::string> overLimit(int limit) const;
    /// The first picture whose resting frames, running or not, have just passed limit while its running ones have
    /// not: the kind that a count of every frame would have taken for one left behind. Told once, in one line.
    std::optional<std::string> justHeldStillPast(int limit) const;
    /// Running frames the picture has stood without a cell so far; 0 for one not watched.
    int runningFrames(const BaseBall& picture) const;

private:
    struct Held {
        pf::WeakRef<BallModel> piece;
        int x = 0;
        int y = 0;
        std::int64_t frame = 0;
    };
    struct Standing {
        pf::WeakRef<BaseBall> picture;
        int running = 0;
        int stopped = 0;
        std::string told;
    };

    std::string tell(const BaseBall& picture, const Standing& standing, BubbleField& field) const;

    const BubbleField* _field = nullptr;
    std::int64_t _frame = 0;
    std::map<const BallModel*, Held> _lastHeld;
    std::map<const BaseBall*, Standing> _standing;
};

} // namespace hd::test
