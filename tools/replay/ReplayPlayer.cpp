// Plays a level headless for a replay: opening it, making the moves and comparing the board after each.
#include "ReplayPlayer.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"
#include "platform/device/DeviceServices.h"
#include "tests/support/ScenarioDriver.h"
#include "utils/Dim.h"

#include <random>

namespace hd::replay {

namespace {

// Counted in frames. TITLE_FRAMES and OPEN_FRAMES are the longest waits for a condition;
// TITLE_SETTLE_FRAMES and MAP_FRAMES are always run in full.
constexpr int TITLE_FRAMES = 900;
constexpr int TITLE_SETTLE_FRAMES = 30;
constexpr int MAP_FRAMES = 32;
constexpr int OPEN_FRAMES = 600;
constexpr int LEVEL_TIMEOUT = 60;
constexpr int PLAYER_LIVES = 5;
constexpr int PLAYER_GOLD = 50;
/// The rules' seed of a level's play, as the autoplay seeds it.
constexpr std::uint64_t LEVEL_SEED_STEP = 100003;

// A borrowed pointer, null when no level is open. It is asked for anew at each use rather than
// kept, since the display owns the session.
BubbleMain* session()
{
    return Display::getInstance().game().get();
}

BubbleField* board()
{
    BubbleMain* open = session();
    return open ? open->field() : nullptr;
}

// The cell must hold a piece, as its picture is used without a test. The middle is taken in the
// picture's own coordinates and turned into global ones for the tap.
pf::Point pieceCentre(BubbleField& field, int x, int y)
{
    const pf::Ref<BaseBall> piece = BaseBall::of(field.cellAt(x, y).ball());
    return piece->localToGlobal({IBubbleCell::CELL_SIZE / 2.0, IBubbleCell::CELL_SIZE / 2.0});
}

} // namespace

// The hook is static and shared by the whole process, so the old one is saved before the body
// replaces it. The replacement reports completion at once, which lets the end of a level go on
// without the real call. Players should not overlap in time, or one may put back the other's
// replacement.
ReplayPlayer::ReplayPlayer() : _sendEndGame(EndGameDialogManager::sendEndGame)
{
    EndGameDialogManager::sendEndGame = [](int, int, int, const std::function<void()>& onDone) {
        if (onDone) {
            onDone();
        }
    };
}

ReplayPlayer::~ReplayPlayer()
{
    // The driver goes first, while the replacement hook is still in place, so nothing run during
    // its teardown reaches the real one.
    _driver.reset();
    EndGameDialogManager::sendEndGame = _sendEndGame;
    pf::DeviceServices::reset();
    AppLinks::forgetGame();
    UserBoosters::clear();
}

// Brings the game from its start to a board ready for the first move. The steps depend on their
// order: the player's state is set once the title is built, the seed just before the level is
// opened. On failure fault names the stage that was not reached.
bool ReplayPlayer::open(int level, std::uint64_t seed, std::string& fault)
{
    AppLinks::forgetGame();
    _driver = std::make_unique<test::ScenarioDriver>();
    Main::start(_driver->runtime());
    if (!_driver->advanceUntil([] { return Main::instance() && Main::instance()->titleBuilt() && Dim::autoOrient(); },
                               TITLE_FRAMES)) {
        fault = "the title did not come up";
        return false;
    }
    _driver->advance(TITLE_SETTLE_FRAMES);
    User& player = Main::player();
    player.setLevel(level);
    player.setLife(PLAYER_LIVES);
    player.setCoins(PLAYER_GOLD);
    // Cleared so that boosters left from an earlier play have no part in this one.
    UserBoosters::clear();
    Display::initLayers();
    _driver->advance(MAP_FRAMES);
    // Seeded after the title and map frames, so that numbers drawn during them do not shift the
    // level's own. Level 3 with seed 7 gives 3 * 100003 + 7 = 300016.
    pf::Random::rules().setSeed(static_cast<std::uint64_t>(level) * LEVEL_SEED_STEP + seed);
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{LEVEL_TIMEOUT, level, {}});
    if (!_driver->advanceUntil([] { return session() && session()->openToMoves(); }, OPEN_FRAMES)) {
        fault = "level " + std::to_string(level) + " did not open to moves";
        return false;
    }
    return waitForRest(fault);
}

bool ReplayPlayer::settled() const
{
    const BubbleMain* open = session();
    const BubbleField* field = board();
    // A field implies a session, so open is not null once field has been tested. A board that has
    // ended also counts as settled; otherwise the last move of a level would wait until the time
    // ran out.
    return field && field->isAtRest() && !field->isChainRunning() && !field->isRemixing() &&
           (field->weCanMove() || field->isGameFinished()) && (open->openToMoves() || open->typeEndGame() >= 0);
}

bool ReplayPlayer::waitForRest(std::string& fault)
{
    if (!_driver->advanceUntil([this] { return settled(); }, REST_FRAMES)) {
        fault = "the board did not come to rest";
        return false;
    }
    return true;
}

// A session that has gone counts as ended too, so callers stop instead of playing on nothing.
bool ReplayPlayer::ended() const
{
    const BubbleMain* open = session();
    return !open || open->typeEndGame() >= 0 || (board() && board()->isGameFinished());
}

std::string ReplayPlayer::state() const
{
    const BubbleMain* open = session();
    return open ? boardState(*open) : std::string("no level");
}

std::vector<SwapCells> ReplayPlayer::validSwaps() const
{
    std::vector<SwapCells> valid;
    BubbleField* field = board();
    if (!field) {
        return valid;
    }
    // The order of this list matters: record picks from it by index, so another order gives other
    // moves for the same seed.
    for (const BoardMove& move : BoardMove::allTaken(*field, field->getFieldCells())) {
        valid.push_back({static_cast<int>(move.from().x()), static_cast<int>(move.from().y()),
                         static_cast<int>(move.to().x()), static_cast<int>(move.to().y())});
    }
    return valid;
}

bool ReplayPlayer::play(const SwapCells& swap, std::string& fault)
{
    BubbleField* field = board();
    if (!field || ended()) {
        fault = "the level has ended";
        return false;
    }
    // Kept for comparison after the rest: a swap the board refuses also comes to rest, and only
    // the unchanged move count tells it from one taken.
    const int movesBefore = session()->gdata()->moves;
    // Both points are worked out before the first tap, so that nothing the tap does to the
    // pictures can shift the second.
    const pf::Point first = pieceCentre(*field, swap.ax, swap.ay);
    const pf::Point second = pieceCentre(*field, swap.bx, swap.by);
    _driver->tapAt(first.x, first.y);
    _driver->tapAt(second.x, second.y);
    if (!waitForRest(fault)) {
        return false;
    }
    if (session()->gdata()->moves == movesBefore) {
        fault = "the board did not take " + swap.toString() + " as a move";
        return false;
    }
    return true;
}

// Plays up to the given number of moves, choosing each from the valid swaps, and notes the
// checksum after each. A level that ends sooner gives a shorter replay, not a fault. The watcher,
// if there is one, sees the very text that is hashed.
std::optional<Replay> record(int level, std::uint64_t seed, int moves, std::string& fault,
                             const std::function<void(const std::string& state)>& watch)
{
    auto recorded = [&watch](const std::string& state) {
        if (watch) {
            watch(state);
        }
        return checksum(state);
    };
    ReplayPlayer player;
    if (!player.open(level, seed, fault)) {
        return std::nullopt;
    }
    Replay replay;
    replay.level = level;
    replay.seed = seed;
    replay.start = recorded(player.state());
    // A generator of its own, so choosing moves takes nothing from the rules' numbers; check
    // replays the swaps without choosing and would otherwise meet a different sequence.
    std::mt19937_64 chooser(seed);
    for (int move = 0; move < moves && !player.ended(); ++move) {
        const std::vector<SwapCells> valid = player.validSwaps();
        if (valid.empty()) {
            fault = "no move on a board at rest, move " + std::to_string(move + 1);
            return std::nullopt;
        }
        // With 12 valid swaps a draw of 29 takes index 5. The list is not empty here, so the
        // remainder is defined.
        const SwapCells swap = valid[chooser() % valid.size()];
        if (!player.play(swap, fault)) {
            fault = "move " + std::to_string(move + 1) + ": " + fault;
            return std::nullopt;
        }
        replay.steps.push_back({swap, recorded(player.state())});
    }
    return replay;
}

// Empty when the whole replay matches. It stops at the first difference, because the later moves
// would be played on a board other than the recorded one, and adds the present state to show what
// differs.
std::string check(const Replay& replay)
{
    ReplayPlayer player;
    std::string fault;
    if (!player.open(replay.level, replay.seed, fault)) {
        return fault;
    }
    if (const std::string now = checksum(player.state()); now != replay.start) {
        return "the board opens as " + now + ", the replay has " + replay.start + ":\n" + player.state();
    }
    for (std::size_t index = 0; index < replay.steps.size(); ++index) {
        const Replay::Step& step = replay.steps[index];
        const std::string move = "move " + std::to_string(index + 1) + " (" + step.swap.toString() + ")";
        if (!player.play(step.swap, fault)) {
            return move + ": " + fault + "\n" + player.state();
        }
        if (const std::string now = checksum(player.state()); now != step.checksum) {
            return move + " leaves the board as " + now + ", the replay has " + step.checksum + ":\n" + player.state();
        }
    }
    return {};
}

} // namespace hd::replay
