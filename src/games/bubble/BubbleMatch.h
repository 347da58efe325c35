#pragma once

#include "games/bubble/BubbleCombination.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class IBubbleBoard;

/// Turns a board position into work for the animator: whether a swap is valid, and, after a swap, a fall or a
/// booster, which combinations stand, which specials they fire and what every piece becomes.
///
/// A search hands one pack of step records to the animator and keeps it paused while the effects of the specials
/// it fired play. The cascade counter and the count of combinations live for the whole run of the game; the
/// board sets the counter back to 1 at every accepted swap.
class BubbleMatch {
public:
    BubbleMatch() = delete;

    /// The cascade counter: 1 for the first search after an accepted swap.
    static int nCascade;
    /// Combinations found by full searches that make a special piece.
    static int amountCombinations;

    /// Finds and resolves every combination. With `findAll` false it is a test: it stops at the first combination
    /// and changes nothing. `triggers` are the pieces that caused the pass (the two swapped pieces, or the pieces a
    /// booster hit, with `strong`).
    static bool search(IBubbleBoard& board, const CellList& cells, bool findAll = true,
                       const std::vector<BallRef>& triggers = {}, bool strong = false);
    /// A full search whose first combination is the mix of two swapped specials (BubbleCombination::connectSuperItem),
    /// `triggers` being the two pieces: the mix's marker turns its cells (every other piece into a timer stripe, the
    /// super into the timer super bomb, or the wheel rolled away), and its empty cells are broken. No flow makes a
    /// mix.
    static bool searchMix(IBubbleBoard& board, const CellList& cells, const CombinationRef& mix,
                          const std::vector<BallRef>& triggers = {});
    /// True when the two cells are orthogonal neighbours and, with their pieces exchanged, a combination stands.
    /// The cells are left as they were.
    static bool canSwap(IBubbleBoard& board, const BubblePosition& a, const BubblePosition& b, const CellList& cells,
                        const std::vector<BallRef>& triggers = {});
    /// The cells that a special of subtype `kind` at `centre` hits, the centre never included; kind 65 gives the
    /// targets of a mushroom's infection.
    static std::vector<BubblePosition> getCellsAffectedBySuperPower(const CellList& cells, std::uint32_t kind,
                                                                    const BubblePosition& centre);

    /// Effects started and not yet ended.
    static int activeSuperPowerAnimations() { return _activeSuperPowerAnimations; }
    /// Forgets the effects still running; the board calls it when it is built or torn down, so that an effect of
    /// a finished level cannot resume the next level's animator.
    static void clearSuperPowerAnimations();

    /// Answers 1; no flow calls it.
    static int jumpPortals() { return 1; }
    /// Keeps the longest time measured and answers it; no flow calls it.
    static double traceTime(double elapsedMs);
    /// True when one of the pieces fires or is a wheel; no flow calls it.
    static bool checkForSuperItem(const std::vector<BallRef>& pieces);
    /// A copy of the list by priority, highest first, then by row and column; no flow calls it.
    static std::vector<CombinationRef> sortCombinationsByPriority(const std::vector<CombinationRef>& combinations);

    /// The local store of the mixes the player has made, by key ("4_4" for two stripes): the list `mixes` of the
    /// keys made at least once and the counts `mixesAmounts`.
    static constexpr std::string_view OG_ACTIONS_STORE = "as/ogactions";
    /// On Facebook only, notes a mix of two specials in that store, other than a super with a plain piece or a
    /// wheel, and words its news: a title and a line when the mix is made for the first time, and again when it has
    /// been made 10, 50, 100, 200, 500 or 1000 times. Answers the texts worded, which nothing posts; no flow calls
    /// it.
    static std::vector<std::string> postMixesToFacebook(const BubbleCombination& combination);

private:
    friend class BubbleMatchSearch;

    static void startSuperPowerAnimation(IBubbleBoard& board, const IBubbleCell& cell, std::uint32_t subtype,
                                         const std::vector<BubblePosition>& area);
    /// The end of a search; with `resume`, lets the animator go when its effects all ended during the search.
    static void leaveSearch(IBubbleBoard& board, bool resume);

    /// The priority of the combination found last by a full search; kept for the log, it gates nothing.
    static int _savedPriority;
    static double _longestTrace;
    static int _activeSuperPowerAnimations;
    static int _effectGeneration;
    static int _groupIndex;
    static int _searchDepth;
    static bool _resumeDeferred;
};

} // namespace hd
