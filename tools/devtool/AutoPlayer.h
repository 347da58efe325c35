#pragma once

#include "TappingPlayer.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class DisplayObject;
class Runtime;
} // namespace pf

namespace hd {
class BubbleField;
class BubbleMain;
class IBubbleCell;
} // namespace hd

namespace devtool {

/// What one play of a level came to.
struct PlayOutcome {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    int endCode = -1;
    int stars = 0;
    /// Moves (or seconds, on a timed level) left when the goals were met.
    int movesLeft = 0;
    /// The score reported at the end, in percent of the first target.
    int score = 0;
    int movesMade = 0;
    /// On a loss, what each goal still lacked: "kind:missing" joined by commas, "-" when nothing was read.
    std::string goalsLeft = "-";
    /// Empty when the play ran soundly; else what went wrong: a hang, a broken rule of the board, a stuck tutorial.
    std::string fault;
};

/// A player of the running game who only taps, as a person would. It looks one move ahead: of the swaps that the
/// board takes it prefers those that clear pieces of an open goal, grow the goal's flower buds and caterpillars, feed
/// the baskets that want them, make or fire specials and bring ingredients down or towards their exits, with a little
/// chance between equals; it does not know what will drop in. It uses no booster except where a tutorial asks for one,
/// follows the tutorial's pointers, thinks 2 s before each move on a timed level (unless told otherwise) and checks the
/// board's rules every time the board rests.
class AutoPlayer : public TappingPlayer {
public:
    static constexpr int FRAMES_PER_SECOND = 30;
    static constexpr int THINK_FRAMES = 2 * FRAMES_PER_SECOND;
    /// The longest a board may take to rest after a move before the play counts as hung.
    static constexpr int REST_BUDGET_FRAMES = 3000;
    /// The longest a level may last in all, dialogs and the end-of-level bonus included.
    /// The longest the player may go without a tap before the play counts as stuck.
    static constexpr int IDLE_BUDGET_FRAMES = 200 * FRAMES_PER_SECOND;
    static constexpr int LEVEL_BUDGET_FRAMES = 120 * 60 * FRAMES_PER_SECOND;

    AutoPlayer(pf::Runtime& runtime, std::uint64_t seed);

    /// The level's end code as a player reads it: -1 while the level is played, also when bought moves or time
    /// brought it back after its end (the session keeps the code of that end, but its board takes moves again).
    static int endCodeInPlay(const hd::BubbleMain& session);

    /// Plays the level that the screen switcher has just opened, from its first frame to its report (a win) or to
    /// the end of the level (a loss, whose last chance is declined).
    PlayOutcome playOpenLevel(int level);

    /// Whether the end of a play goes on to the game's own report, so that a win opens the next level; by
    /// default a play reports to nobody and leaves the save as it was.
    void setReportsToGame(bool reports) { _reportsToGame = reports; }

    /// How long the player thinks before a move on a timed level; THINK_FRAMES unless set.
    void setThinkFrames(int frames) { _thinkFrames = frames; }

private:
    struct Swap {
        int ax, ay, bx, by;
        double value;
    };

    void framesPassed(int frames) override { _framesThisLevel += frames; }
    void touched() override { _lastAction = _framesThisLevel; }
    /// The game's state in a line, for a fault.
    std::string describe() const;
    pf::Point pieceCentre(int x, int y) const;
    /// A cell whose piece the booster being aimed takes, as column and row.
    std::optional<std::pair<int, int>> pieceForAim(hd::BubbleField& board) const;
    /// Taps on the accept of the booster being aimed since it was last aimed.
    int _acceptTries = 0;
    /// Pieces the booster being aimed was aimed at since it was chosen.
    int _aims = 0;

    /// Answers the dialog that stands shown over the level, if any; true when it did something.
    bool answerDialog(bool levelEnded);
    /// Does what the tutorial's current step asks; true when it did something.
    bool followTutorial();
    /// The cell of the board that a tutorial's item stands for: a piece or something over a cell.
    std::optional<std::pair<int, int>> boardCellOf(const pf::DisplayObject* item) const;
    bool settled() const;
    std::vector<Swap> validSwaps() const;
    double valueOf(int ax, int ay, int bx, int by) const;
    /// Taps the two pieces; what takes the touch instead of the pieces, by name, or empty when they get it.
    std::string play(const Swap& swap);
    /// Empty when a tap on the piece reaches the board; else the names of what takes it, innermost first.
    std::string coverOf(int x, int y) const;
    /// With HD_AUTOPLAY_TRACE: which picture a tap on the cell reaches.
    void traceTouchAt(int x, int y) const;

    hd::BubbleMain* session() const;
    hd::BubbleField* field() const;

    std::mt19937_64 _chance;
    int _framesThisLevel = 0;
    int _lastAction = 0;
    /// The frame of the level at which its end was first seen.
    std::optional<int> _levelEnded;
    int _dialogAnswers = 0;
    bool _reportsToGame = false;
    int _thinkFrames = THINK_FRAMES;
};

} // namespace devtool
