// Plays the game like an impatient child, from a seeded save anywhere between level 1 and 90: taps on live parts and
// at random, double taps, swipes, the back key, turns, suspensions and jumps of the clock, with now and then a calm
// spell that must get back to a working map. It stops, naming seed and frame, on a crash, an escaped exception, a
// broken rule of the board, gold or lives below 0, a level or best score that fell, or a soft lock.
//
// Each game runs in a child process of its own, so that a crash is caught and named; when the game quits, the next
// child starts it again on the same data folder, as a player would.

#include "AutoPlayer.h"
#include "BoardInvariants.h"
#include "CalmPlayer.h"
#include "DevCommand.h"
#include "LeavingPictures.h"
#include "MonkeyPeer.h"
#include "StageParts.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/gl/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/BitmapCodec.h"
#include "ui/Map.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
/// Fontconfig keeps its font patterns behind encoded offsets, and the software GL driver its buffers in memory of
/// its own threads and compiled code, which the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:swrast_dri.so\nleak:libLLVM\n";
}
#endif

namespace devtool {

namespace {

constexpr int TITLE_FRAMES = 900;
constexpr int LAST_LEVEL = 90;
constexpr int MAX_START_GOLD = 500;
constexpr int MAX_LIVES = 5;
/// How often a child tells its parent how far it has come.
constexpr int PROGRESS_FRAMES = 100;
/// How often the child stops to play calmly, and how long calm play may take to reach a working map.
constexpr int CALM_EVERY_FRAMES = 9000;
constexpr int CALM_BUDGET_FRAMES = 20 * 60 * 30;
/// A piece on its way out of the board may stand there without a cell this long, in resting frames of the running
/// game.
constexpr int LEAVING_FRAMES = 90;
constexpr int FRAMES_PER_PRESS = 2;
constexpr int DEFAULT_FRAMES = 30000;
/// A child that says nothing for this long has hung: a hundred frames take well under a second.
constexpr auto SILENCE_LIMIT = std::chrono::minutes(5);
/// While the game draws, every third frame that repaints only a part of the window is drawn whole beside it.
constexpr int WHOLE_FRAME_CHECK_EVERY = 3;
/// The world's clock at a seed's first start: a day in 2026 and an hour of it that the seed picks, so that a run
/// plays the same whenever it is made.
constexpr std::int64_t FIRST_WALL_MS = 1767225600000;
constexpr std::int64_t WALL_SPREAD_MS = 365LL * 24 * 3600 * 1000;

struct Options {
    std::uint64_t seed = 1;
    int seeds = 1;
    int frames = DEFAULT_FRAMES;
    int jobs = 1;
    bool online = false;
    /// Now and then draws for a while into an offscreen context, and loses it.
    bool drawing = true;
};

/// What a child says to its parent, one line each: progress, a restart, the end of the run, or a fault.
enum class Word : char { Progress = 'F', Restart = 'R', Done = 'D', Fault = 'X' };

class Pipe {
public:
    explicit Pipe(int end) : _end(end) {}
    void say(Word word, std::int64_t frame, const std::string& text = {}) const
    {
        std::string line = std::string(1, static_cast<char>(word)) + ' ' + std::to_string(frame);
        if (!text.empty()) {
            line += ' ' + text;
        }
        line += '\n';
        [[maybe_unused]] const ssize_t written = ::write(_end, line.data(), line.size());
    }

private:
    int _end;
};

/// A fault of the run, thrown out of the frame loop to the child's end.
struct Finding {
    std::string what;
};

/// The child's part of a run: one start of the game, played until the frames are used up, the game quits or a
/// fault is found.
class Monkey {
public:
    Monkey(std::uint64_t seed, std::int64_t frame, std::int64_t lastFrame, std::int64_t wallMs, const Pipe& pipe,
           MonkeyPeer* peer, bool drawing)
        : _seed(seed),
          _frame(frame),
          _lastFrame(lastFrame),
          _wallMs(wallMs),
          _pipe(pipe),
          _chance(seed * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(frame)),
          _peer(peer),
          _drawing(drawing)
    {
    }

    /// Plays; answers the word that ends this child.
    Word run(pf::Runtime& runtime, bool freshSave);
    std::int64_t frame() const { return _frame; }
    /// The world's clock now, for the next start.
    std::int64_t wallMs() const { return _runtime ? pf::Clock::instance().wallMilliseconds() : _wallMs; }

private:
    /// One frame, then every check.
    void tick();
    void ticks(int count);
    void check();
    void checkBoard();
    /// Plays calmly until a working map is reached, or fails the run.
    void calmSpell();
    bool workingMap() const;
    static bool dialogOnScreen();

    void act();
    void tapAt(pf::Point point);
    void tapLivePart();
    void swipe();
    void turn();
    void suspend();
    void jumpClock();
    /// The game draws for a while (drawing every frame is slow without a graphics card); meanwhile its graphics
    /// context goes, for a moment or a few frames, and comes back: what was on screen must come back. When the spell
    /// ends the context goes for good, until the next spell gives a new one.
    void drawingSpell();
    /// Frames that the game draws as it would in a window, each of them in parts, every other one also drawn whole
    /// beside it: a pixel that differs fails the run.
    void checkedTicks(int count);
    void loseContext(pf::Renderer& renderer);

    void seedSave();
    int random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_chance); }
    bool quitting() const { return _runtime->exitRequested(); }

    // Online: the peer's part of a frame, what its replies may have changed, and the game it froze on purpose.
    void serveFrame();
    void checkFigures();
    bool replyGave(MonkeyPeer::Figure figure, int value) const { return _peer && _peer->gave(figure, value); }
    bool replyGaveScore(int level, int score) const { return _peer && _peer->gaveScore(level, score); }
    /// Takes the figures of now as the ones that may not fall.
    void takeFigures();
    /// A switch of network reads the save of the network switched to, a moment later: its level and best scores
    /// take the place of the other network's without a reply.
    void noteSwitchedSave();
    bool switchGave(int level) const { return _switchLevels.count(level) != 0; }
    bool switchGaveScore(int level, int score) const;
    /// The peer asked for the error overlay or the forced update, and the game shows it: the run starts the game
    /// again, as a player would.
    bool frozenByPeer() const;

    std::uint64_t _seed;
    std::int64_t _frame;
    std::int64_t _lastFrame;
    std::int64_t _wallMs;
    const Pipe& _pipe;
    std::mt19937_64 _chance;
    MonkeyPeer* _peer;
    bool _networkInstalled = false;
    bool _drawing;
    pf::Runtime* _runtime = nullptr;
    std::string _network;
    int _highestLevel = 0;
    std::map<int, int> _bestScores;
    std::set<int> _switchLevels;
    /// The best scores of the saves switched to; a level that a save leaves out has the score 0.
    std::vector<std::map<int, int>> _switchScores;
    bool _boardMoved = true;
    hd::test::LeavingPictures _leaving;
    /// HD_MONKEY_TRACE=1 says every hundred frames where the game is.
    bool _trace = std::getenv("HD_MONKEY_TRACE") != nullptr;
};

Word Monkey::run(pf::Runtime& runtime, bool freshSave)
{
    _runtime = &runtime;
    pf::Clock::instance().reset(_wallMs);
    hd::AppLinks::forgetGame();
    pf::Random::rules().setSeed(_seed + static_cast<std::uint64_t>(_frame));
    if (_peer != nullptr) {
        _peer->prepare();
    }
    hd::Main::start(runtime);
    for (int frame = 0; frame < TITLE_FRAMES; ++frame) {
        if (hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient()) {
            break;
        }
        tick();
        if (frozenByPeer()) {
            return Word::Restart;
        }
    }
    if (hd::Main::instance() == nullptr || !hd::Main::instance()->titleBuilt()) {
        throw Finding{"the title did not come up"};
    }
    if (freshSave) {
        // The game reads its save as it starts: the next start plays the seeded one.
        seedSave();
        return Word::Restart;
    }
    takeFigures();
    std::int64_t nextCalm = _frame + CALM_EVERY_FRAMES;
    while (_frame < _lastFrame) {
        if (quitting() || frozenByPeer()) {
            return Word::Restart;
        }
        if (_frame >= nextCalm) {
            calmSpell();
            nextCalm = _frame + CALM_EVERY_FRAMES;
            continue;
        }
        act();
    }
    if (!quitting() && !frozenByPeer()) {
        calmSpell();
    }
    return quitting() || frozenByPeer() ? Word::Restart : Word::Done;
}

void Monkey::takeFigures()
{
    _network = hd::ZelSocApi::network;
    _highestLevel = hd::Main::player().level();
    _bestScores.clear();
    for (const hd::LevelRecord& record : hd::Userlevels::list) {
        _bestScores[record.level_id] = record.score.value_or(0);
    }
}

void Monkey::noteSwitchedSave()
{
    const hd::Json& save = hd::Connection::load(_network);
    if (const auto user = save.find("user"); user != save.end() && user->is_object()) {
        _switchLevels.insert(hd::JsonRead::intAt(*user, "level"));
    }
    std::map<int, int> scores;
    if (const auto levels = save.find("levels"); levels != save.end() && levels->is_array()) {
        for (const hd::Json& record : *levels) {
            if (record.is_object()) {
                scores[hd::JsonRead::intAt(record, "level_id")] = hd::JsonRead::intAt(record, "score");
            }
        }
    }
    _switchScores.push_back(std::move(scores));
}

bool Monkey::switchGaveScore(int level, int score) const
{
    return std::any_of(_switchScores.begin(), _switchScores.end(), [level, score](const std::map<int, int>& scores) {
        const auto found = scores.find(level);
        return (found == scores.end() ? 0 : found->second) == score;
    });
}

bool Monkey::frozenByPeer() const
{
    return _peer != nullptr && _peer->askedToFreeze() &&
           (hd::ErrorDialog::onScreen() || hd::UrgentUpdateDialog::needUpdate);
}

void Monkey::serveFrame()
{
    if (_peer == nullptr) {
        return;
    }
    // The game installs its networks as it builds its controller; ours take their place before it logs in.
    if (!_networkInstalled && hd::Main::instance() != nullptr) {
        _peer->installNetwork();
        _networkInstalled = true;
    }
    _peer->frame(_chance);
    // The loopback answers within a moment; frames without a window come faster than that.
    constexpr int REPLY_WAIT_MS = 2;
    if (pf::HttpClient::instance().pending() > 0) {
        pf::HttpClient::instance().poll(REPLY_WAIT_MS);
    }
}

void Monkey::seedSave()
{
    // The save that the offline game keeps, as if the player had come this far: the levels before won with some
    // score, the lives and gold of the moment, a few boosters.
    hd::Json& save = hd::Connection::load();
    const int level = random(1, LAST_LEVEL);
    hd::Json& user = save["user"];
    user["level"] = level;
    user["life"] = random(0, MAX_LIVES);
    user["coins"] = random(0, MAX_START_GOLD);
    hd::Json won = hd::Json::array();
    for (int before = 1; before < level; ++before) {
        won.push_back({{"level_id", before}, {"score", random(100, 300)}});
    }
    save["levels"] = won;
    const std::array<int, 4> boosters = {hd::ShopListItems::BOOST_PICK, hd::ShopListItems::BOOST_LOCUST,
                                         hd::ShopListItems::BOOST_CAT, hd::ShopListItems::BOOST_PLUS_1};
    for (hd::Json& entry : save["user_boosters"]) {
        const int id = entry.value("booster_id", 0);
        if (std::find(boosters.begin(), boosters.end(), id) != boosters.end()) {
            entry["count"] = random(0, 3);
        }
    }
    hd::Connection::save(save);
    if (_peer != nullptr) {
        MonkeyPeer::moveSaveToNetwork(save);
    }
}

void Monkey::tick()
{
    try {
        _runtime->advanceFrames(1);
    } catch (const std::exception& error) {
        throw Finding{std::string("an exception escaped: ") + error.what()};
    }
    ++_frame;
    if (!_runtime->frameMismatch().empty()) {
        throw Finding{_runtime->frameMismatch() + ", " + CalmPlayer(*_runtime).describe()};
    }
    serveFrame();
    if (_frame % PROGRESS_FRAMES == 0) {
        _pipe.say(Word::Progress, _frame);
        if (_trace) {
            std::fprintf(stderr, "\nseed %llu, frame %lld: %s%s\n", static_cast<unsigned long long>(_seed),
                         static_cast<long long>(_frame), CalmPlayer(*_runtime).describe().c_str(),
                         _peer != nullptr ? ("; " + _peer->describe()).c_str() : "");
        }
    }
    check();
}

void Monkey::ticks(int count)
{
    for (int i = 0; i < count && !quitting(); ++i) {
        tick();
    }
}

void Monkey::check()
{
    checkFigures();
    checkBoard();
}

void Monkey::checkFigures()
{
    // Each network keeps a save of its own: a switch of network brings other figures.
    if (hd::ZelSocApi::network != _network) {
        takeFigures();
        noteSwitchedSave();
    }
    const hd::User& player = hd::Main::player();
    using Figure = MonkeyPeer::Figure;
    if (player.coins() < 0 && !replyGave(Figure::Coins, player.coins())) {
        throw Finding{"the player has " + std::to_string(player.coins()) + " gold"};
    }
    if (player.life() < 0 && !replyGave(Figure::Life, player.life())) {
        throw Finding{"the player has " + std::to_string(player.life()) + " lives"};
    }
    if (_trace && player.level() != _highestLevel) {
        std::fprintf(stderr, "\nseed %llu, frame %lld: the player's level %d -> %d%s\n",
                     static_cast<unsigned long long>(_seed), static_cast<long long>(_frame), _highestLevel,
                     player.level(),
                     player.level() > _highestLevel             ? ""
                     : replyGave(Figure::Level, player.level()) ? " (a reply gave it)"
                     : switchGave(player.level())               ? " (the save switched to holds it)"
                                                                : " (given by none)");
    }
    if (player.level() < _highestLevel && !replyGave(Figure::Level, player.level()) && !switchGave(player.level())) {
        throw Finding{"the player's level fell from " + std::to_string(_highestLevel) + " to " +
                      std::to_string(player.level())};
    }
    _highestLevel = player.level();
    std::map<int, int> seen;
    for (const hd::LevelRecord& record : hd::Userlevels::list) {
        seen[record.level_id] = record.score.value_or(0);
    }
    for (auto& [level, best] : _bestScores) {
        // A level that left the list has the score 0.
        const auto found = seen.find(level);
        const int score = found == seen.end() ? 0 : found->second;
        if (_trace && score < best) {
            std::fprintf(stderr, "\nseed %llu, frame %lld: the best score of level %d %d -> %d (%s)\n",
                         static_cast<unsigned long long>(_seed), static_cast<long long>(_frame), level, best, score,
                         replyGaveScore(level, score)    ? "a reply gave it"
                         : switchGaveScore(level, score) ? "the save switched to holds it"
                                                         : "given by none");
        }
        if (score < best && !replyGaveScore(level, score) && !switchGaveScore(level, score)) {
            throw Finding{"the best score of level " + std::to_string(level) + " fell from " + std::to_string(best) +
                          " to " + std::to_string(score)};
        }
    }
    for (const auto& [level, score] : seen) {
        _bestScores[level] = score;
    }
    for (auto& [level, best] : _bestScores) {
        if (seen.count(level) == 0) {
            best = 0;
        }
    }
}

void Monkey::checkBoard()
{
    const auto& session = hd::Display::getInstance().game();
    hd::BubbleField* board = session && !session->destroyed() ? session->field() : nullptr;
    if (board == nullptr) {
        _boardMoved = true;
        return;
    }
    _leaving.noteFrame(*board, _frame);
    const bool resting = board->isAtRest() && !board->isChainRunning() && !board->isRemixing() && board->weCanMove() &&
                         !board->isGameFinished();
    if (!resting) {
        _boardMoved = true;
        return;
    }
    if (!_boardMoved) {
        return;
    }
    const std::vector<std::string> broken = hd::test::BoardInvariants::check(*board);
    // A piece that has left the board, eaten by the worm say, may still be seen on its way out. That way out plays
    // on the animation clock, which stands still while the game is in the background: those frames do not count.
    _leaving.restingFrame(*board, !_runtime->suspended());
    if (broken.empty()) {
        _boardMoved = false;
        return;
    }
    if (_trace) {
        if (const std::optional<std::string> held = _leaving.justHeldStillPast(LEAVING_FRAMES)) {
            std::fprintf(stderr, "\nseed %llu, frame %lld: held still in the background, not counted: %s\n",
                         static_cast<unsigned long long>(_seed), static_cast<long long>(_frame), held->c_str());
        }
    }
    const bool leaving = std::all_of(broken.begin(), broken.end(), [](const std::string& line) {
        return line.find("stands on the board without a cell") != std::string::npos;
    });
    if (!leaving) {
        throw Finding{"a rule of the board broke at rest: " + broken.front()};
    }
    if (const std::optional<std::string> told = _leaving.overLimit(LEAVING_FRAMES)) {
        throw Finding{"a rule of the board broke at rest: " + *told};
    }
}

bool Monkey::dialogOnScreen()
{
    const pf::Ref<hd::Dialog> shown = hd::Dialog::current();
    return (shown && shown->onScreen()) || TappingPlayer::shownPopup();
}

bool Monkey::workingMap() const
{
    if (hd::Display::getInstance().screen() != hd::Display::MAP_SCREEN || !hd::Map::exists()) {
        return false;
    }
    const pf::Ref<hd::Map>& map = hd::Map::getInstance();
    return map->isInited() && !map->easing() && !hd::LevelLoadingPanel::onScreen && hd::Dialog::queue().empty() &&
           !dialogOnScreen() && !hd::HelperQX::onScreen;
}

void Monkey::calmSpell()
{
    CalmPlayer calm(*_runtime);
    const std::int64_t start = _frame;
    // Frames the level has stood open to moves with nothing over it: a level that the child has just quit is still
    // open for a moment while its last dialog goes.
    int quiet = 0;
    while (!workingMap()) {
        if (quitting() || frozenByPeer()) {
            return;
        }
        if (_frame - start > CALM_BUDGET_FRAMES) {
            throw Finding{"soft lock: calm play did not reach a working map in " +
                          std::to_string(CALM_BUDGET_FRAMES / AutoPlayer::FRAMES_PER_SECOND) + " s, " +
                          calm.describe()};
        }
        const std::int64_t before = pf::Clock::instance().frame();
        std::string fault;
        const auto& session = hd::Display::getInstance().game();
        const bool inLevel = hd::Display::getInstance().screen() == hd::Display::GAME_SCREEN && session &&
                             !session->destroyed() && AutoPlayer::endCodeInPlay(*session) < 0;
        // A dialog first, such as the pause that the child left open; then the level, played to its end with the
        // lesson that it may be in the middle of: the level's player knows a booster's lesson from a swap's.
        if (calm.answerDialog(fault)) {
            if (!fault.empty()) {
                throw Finding{"soft lock: " + fault};
            }
        } else if (inLevel && session->openToMoves() && !dialogOnScreen() && !hd::LevelLoadingPanel::onScreen &&
                   ++quiet > CalmPlayer::READING_FRAMES) {
            quiet = 0;
            AutoPlayer player(*_runtime, _seed + static_cast<std::uint64_t>(_frame));
            player.setReportsToGame(true);
            const PlayOutcome outcome = player.playOpenLevel(session->level());
            if (!outcome.fault.empty()) {
                throw Finding{"calm play of level " + std::to_string(outcome.level) + ": " + outcome.fault};
            }
        } else if (!calm.followMapTutorial() && !calm.onTitle()) {
            calm.advance();
        }
        if (!inLevel || dialogOnScreen()) {
            quiet = 0;
        }
        // The calm player runs frames itself: count them, and check what they came to.
        _frame += pf::Clock::instance().frame() - before;
        check();
    }
}

void Monkey::act()
{
    ticks(random(0, 12));
    const int roll = random(0, 99);
    if (roll < 30) {
        tapLivePart();
    } else if (roll < 45) {
        const pf::Stage& stage = *_runtime->stage();
        tapAt({static_cast<double>(random(0, static_cast<int>(stage.stageWidth()))),
               static_cast<double>(random(0, static_cast<int>(stage.stageHeight())))});
    } else if (roll < 52) {
        const pf::Stage& stage = *_runtime->stage();
        const pf::Point point{static_cast<double>(random(0, static_cast<int>(stage.stageWidth()))),
                              static_cast<double>(random(0, static_cast<int>(stage.stageHeight())))};
        tapAt(point);
        tapAt(point);
    } else if (roll < 72) {
        swipe();
    } else if (roll < 78) {
        _runtime->injectKey(pf::Key::Back);
        tick();
    } else if (roll < 80) {
        turn();
    } else if (roll < 82) {
        suspend();
    } else if (roll < 84) {
        jumpClock();
    } else if (roll < 85 && random(0, 1) == 0) {
        drawingSpell();
    } else if (roll < 88 && _drawing) {
        checkedTicks(random(1, 60));
    } else {
        ticks(random(1, 60));
    }
}

void Monkey::tapAt(pf::Point point)
{
    using Kind = pf::IInputSink::TouchKind;
    _runtime->injectTouch(0, Kind::Hover, point.x, point.y);
    tick();
    _runtime->injectTouch(0, Kind::Down, point.x, point.y);
    ticks(FRAMES_PER_PRESS);
    _runtime->injectTouch(0, Kind::Up, point.x, point.y);
    ticks(FRAMES_PER_PRESS);
}

void Monkey::tapLivePart()
{
    // The parts that listen to touches or to taps, seen on the stage and given the touch at their centre.
    std::vector<pf::Point> live;
    pf::Stage& stage = *_runtime->stage();
    std::vector<const pf::DisplayObjectContainer*> open = {&stage};
    while (!open.empty()) {
        const pf::DisplayObjectContainer* container = open.back();
        open.pop_back();
        for (const pf::Ref<pf::DisplayObject>& child : container->children()) {
            if (!child->visible() || !child->touchable() || child->alpha() <= 0) {
                continue;
            }
            if (child->hasEventListener(pf::TouchEvent::TOUCH) || child->hasEventListener(pf::Event::TRIGGERED)) {
                const pf::Point centre = child->getBounds(&stage).center();
                if (pf::Ref<pf::DisplayObject> hit = stage.hitTest(centre); hit && contains(child.get(), hit.get())) {
                    live.push_back(centre);
                }
            }
            if (auto inner = dynamic_cast<const pf::DisplayObjectContainer*>(child.get())) {
                open.push_back(inner);
            }
        }
    }
    if (live.empty()) {
        ticks(1);
        return;
    }
    tapAt(live[static_cast<std::size_t>(random(0, static_cast<int>(live.size()) - 1))]);
}

void Monkey::swipe()
{
    using Kind = pf::IInputSink::TouchKind;
    const pf::Stage& stage = *_runtime->stage();
    const pf::Point from{static_cast<double>(random(0, static_cast<int>(stage.stageWidth()))),
                         static_cast<double>(random(0, static_cast<int>(stage.stageHeight())))};
    // Mostly a piece's width in one direction, as a swap; now and then a long drag anywhere.
    const double reach = random(0, 3) == 0 ? random(100, 600) : random(40, 110);
    const int direction = random(0, 3);
    const pf::Point to{from.x + (direction == 0   ? reach
                                 : direction == 1 ? -reach
                                                  : 0),
                       from.y + (direction == 2   ? reach
                                 : direction == 3 ? -reach
                                                  : 0)};
    const int steps = random(1, 6);
    _runtime->injectTouch(0, Kind::Down, from.x, from.y);
    tick();
    for (int step = 1; step <= steps; ++step) {
        const double part = static_cast<double>(step) / steps;
        _runtime->injectTouch(0, Kind::Move, from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part);
        tick();
    }
    _runtime->injectTouch(0, Kind::Up, to.x, to.y);
    tick();
}

void Monkey::turn()
{
    const pf::Stage& stage = *_runtime->stage();
    _runtime->injectResize(static_cast<int>(stage.stageHeight()), static_cast<int>(stage.stageWidth()));
    ticks(random(1, 20));
}

void Monkey::suspend()
{
    _runtime->setSuspended(true);
    ticks(random(1, 300));
    _runtime->setSuspended(false);
    tick();
}

void Monkey::jumpClock()
{
    // From a second to three days at once, as a phone left in a pocket or a clock set forward.
    const double seconds = std::exp(std::uniform_real_distribution<double>(0, std::log(3.0 * 24 * 3600))(_chance));
    try {
        _runtime->runFrame(seconds * 1000);
    } catch (const std::exception& error) {
        throw Finding{std::string("an exception escaped a jump of the clock: ") + error.what()};
    }
    ++_frame;
    check();
}

void Monkey::drawingSpell()
{
    if (!_drawing) {
        tick();
        return;
    }
    // A new context: every texture uploads itself again, by its restore action or its kept pixels. The offscreen
    // window keeps its pixels, so frames repaint only what changed, and every few of them are drawn whole beside.
    _runtime->attachRenderer(std::make_unique<pf::Renderer>());
    _runtime->renderer()->setKeepsFrame(true);
    _runtime->checkWholeFrames(WHOLE_FRAME_CHECK_EVERY);
    ticks(random(1, 20));
    if (quitting()) {
        return;
    }
    loseContext(*_runtime->renderer());
    ticks(random(1, 10));
    _runtime->attachRenderer(nullptr);
    _runtime->checkWholeFrames(0);
}

void Monkey::checkedTicks(int count)
{
    _runtime->attachRenderer(std::make_unique<pf::Renderer>());
    _runtime->renderer()->setKeepsFrame(true);
    _runtime->checkWholeFrames(2);
    ticks(count);
    _runtime->checkWholeFrames(0);
    _runtime->attachRenderer(nullptr);
}

void Monkey::loseContext(pf::Renderer& renderer)
{
    pf::Stage& stage = *_runtime->stage();
    // Most losses are over before the next frame, and then the picture is the one from before; others last a few
    // frames, in which the game goes on making and dropping textures.
    const int lostFrames = random(0, 1) == 0 ? 0 : random(1, 8);
    std::optional<pf::Bitmap> before;
    if (lostFrames == 0) {
        before = stage.drawToBitmap(renderer);
    }
    renderer.simulateContextLoss();
    for (int frame = 0; frame < lostFrames && !quitting(); ++frame) {
        tick();
    }
    renderer.contextRestored();
    if (!before) {
        return;
    }
    const pf::Bitmap after = stage.drawToBitmap(renderer);
    constexpr int CHANNEL_TOLERANCE = 8;
    constexpr double DIFFERING_SHARE = 0.002;
    std::size_t differing = 0;
    const std::size_t pixels = std::min(before->byteSize(), after.byteSize()) / 4;
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        for (int channel = 0; channel < 4; ++channel) {
            const int a = before->data()[pixel * 4 + channel];
            const int b = after.data()[pixel * 4 + channel];
            if (std::abs(a - b) > CHANNEL_TOLERANCE) {
                ++differing;
                break;
            }
        }
    }
    if (_trace) {
        std::fprintf(stderr, "\nframe %lld: a lost context came back with %zu of %zu pixels otherwise\n",
                     static_cast<long long>(_frame), differing, pixels);
    }
    if (before->width() != after.width() || before->height() != after.height() ||
        static_cast<double>(differing) > DIFFERING_SHARE * static_cast<double>(pixels)) {
        if (_trace) {
            // Both pictures beside the report, to be looked at.
            const fs::path folder = fs::temp_directory_path();
            const std::array<std::pair<const char*, const pf::Bitmap*>, 2> pictures = {
                {{"before", &*before}, {"after", &after}}};
            for (const auto& [name, picture] : pictures) {
                const std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(*picture);
                std::ofstream(folder / ("lost-context-" + std::to_string(_frame) + "-" + name + ".png"),
                              std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            }
        }
        throw Finding{"after a lost graphics context " + std::to_string(differing) + " of " + std::to_string(pixels) +
                      " pixels came back otherwise, " + CalmPlayer(*_runtime).describe()};
    }
}

/// The child: one start of the game on the data folder, from that frame.
[[noreturn]] void runChild(int pipe, const fs::path& data, std::uint64_t seed, std::int64_t frame,
                           std::int64_t lastFrame, std::int64_t wallMs, bool online, bool drawing)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const Pipe reporter(pipe);
    // The servers live in the child, beside the game that talks to them; each start of the game meets new ones.
    std::unique_ptr<MonkeyPeer> peer = online ? std::make_unique<MonkeyPeer>(seed + frame) : nullptr;
    Monkey monkey(seed, frame, lastFrame, wallMs, reporter, peer.get(), drawing);
    Word word = Word::Done;
    std::string text;
    // The context outlives the runtime: a square that holds the stage both ways round.
    std::unique_ptr<pf::DesktopWindow> window;
    try {
        pf::Runtime::Options options;
        options.installFolder = HD_INSTALL_FOLDER;
        options.dataFolder = data.string();
        std::string error;
        if (drawing) {
            const int side = std::max(options.width, options.height);
            window = pf::DesktopWindow::open("monkey", side, side, true, error);
            if (!window) {
                throw Finding{"no graphics context to draw into: " + error};
            }
        }
        pf::Runtime& runtime = pf::Runtime::startHeadless(options);
        word = monkey.run(runtime, frame == 0);
    } catch (const Finding& finding) {
        word = Word::Fault;
        text = finding.what;
        hd::Log::add("monkey: frame " + std::to_string(monkey.frame()) + ": " + text);
        if (std::getenv("HD_MONKEY_TRACE") != nullptr) {
            // What the game did last, for the finding's cause.
            const fs::path kept = fs::temp_directory_path() / ("monkey-log-" + std::to_string(seed) + "-" +
                                                               std::to_string(monkey.frame()) + ".txt");
            std::ofstream(kept) << hd::Log::getInstance().getLog();
            std::fprintf(stderr, "\nthe game's log before the finding: %s\n", kept.c_str());
        }
    } catch (const std::exception& error) {
        word = Word::Fault;
        text = std::string("an exception escaped: ") + error.what();
    }
#if defined(__SANITIZE_ADDRESS__)
    // The child leaves by _Exit, past the leak checker's own check at exit: it looks here, while the game still
    // stands, so only memory that nothing reaches any more is named.
    if (word != Word::Fault && __lsan_do_recoverable_leak_check() != 0) {
        word = Word::Fault;
        text = "memory was leaked (the leak checker's report is on the error output)";
    }
#endif
    // A restart goes on from the world's clock where this start left it.
    reporter.say(word, monkey.frame(), word == Word::Restart ? std::to_string(monkey.wallMs()) : text);
    ::close(pipe);
    std::_Exit(0);
}

/// One seed's run as the parent sees it: a child for each start of the game, one after the other.
struct SeedRun {
    std::uint64_t seed = 0;
    bool online = false;
    bool drawing = true;
    fs::path data;
    std::int64_t frame = 0;
    std::int64_t wallMs = 0;
    int starts = 0;
    pid_t pid = -1;
    int pipe = -1;
    std::string pending;
    std::optional<Word> last;
    std::string text;
    std::chrono::steady_clock::time_point heard;
    bool hung = false;
    bool finished = false;
    std::string fault;
};

void startChild(SeedRun& run, std::int64_t lastFrame)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        run.finished = true;
        run.fault = "no pipe for the child";
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        run.finished = true;
        run.fault = "the child could not be started";
        return;
    }
    if (pid == 0) {
        ::close(ends[0]);
        runChild(ends[1], run.data, run.seed, run.frame, lastFrame, run.wallMs, run.online, run.drawing);
    }
    ::close(ends[1]);
    run.pid = pid;
    run.pipe = ends[0];
    run.pending.clear();
    run.last.reset();
    run.text.clear();
    run.heard = std::chrono::steady_clock::now();
    ++run.starts;
}

void hear(SeedRun& run, const std::string& line)
{
    if (line.size() < 2) {
        return;
    }
    std::istringstream fields(line.substr(2));
    std::int64_t frame = 0;
    fields >> frame;
    run.frame = std::max(run.frame, frame);
    const Word word = static_cast<Word>(line[0]);
    if (word != Word::Progress) {
        run.last = word;
        std::getline(fields >> std::ws, run.text);
        if (word == Word::Restart) {
            run.wallMs = std::strtoll(run.text.c_str(), nullptr, 10);
        }
    }
}

/// Reads what the child says; when it has ended, starts the next game or closes the run.
void follow(SeedRun& run, std::int64_t lastFrame)
{
    char buffer[4096];
    const ssize_t got = ::read(run.pipe, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
        return;
    }
    if (got > 0) {
        run.heard = std::chrono::steady_clock::now();
        run.pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = run.pending.find('\n')) != std::string::npos;) {
            hear(run, run.pending.substr(0, end));
            run.pending.erase(0, end + 1);
        }
        return;
    }
    ::close(run.pipe);
    run.pipe = -1;
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    run.pid = -1;
    const std::string where = "seed " + std::to_string(run.seed) + ", frame " + std::to_string(run.frame) + ": ";
    if (run.hung) {
        run.fault = where + "the game hung: no frame in " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(SILENCE_LIMIT).count()) + " s";
    } else if (WIFSIGNALED(status)) {
        run.fault = where + "the game crashed (" + strsignal(WTERMSIG(status)) + ")";
    } else if (!run.last) {
        run.fault = where + "the game ended without a word (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (*run.last == Word::Fault) {
        run.fault = where + run.text;
    } else if (*run.last == Word::Restart && run.frame < lastFrame) {
        startChild(run, lastFrame);
        return;
    }
    run.finished = true;
}

Options parse(const std::vector<std::string>& arguments, bool& good)
{
    Options options;
    good = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (name == "--seed" && hasValue) {
            options.seed = std::strtoull(arguments[++i].c_str(), nullptr, 10);
        } else if (name == "--seeds" && hasValue) {
            options.seeds = std::atoi(arguments[++i].c_str());
        } else if (name == "--frames" && hasValue) {
            options.frames = std::atoi(arguments[++i].c_str());
        } else if (name == "--jobs" && hasValue) {
            options.jobs = std::atoi(arguments[++i].c_str());
        } else if (name == "--online") {
            options.online = true;
        } else if (name == "--no-drawing") {
            options.drawing = false;
        } else {
            good = false;
        }
    }
    good = good && options.seeds > 0 && options.frames > 0 && options.jobs > 0;
    return options;
}

int monkey(const std::vector<std::string>& arguments)
{
    bool good = false;
    const Options options = parse(arguments, good);
    if (!good) {
        std::fprintf(stderr, "monkey [--seed S] [--seeds K] [--frames N] [--jobs J] [--online] [--no-drawing]\n");
        return 2;
    }
    std::vector<SeedRun> runs(static_cast<std::size_t>(options.seeds));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].seed = options.seed + i;
        runs[i].online = options.online;
        runs[i].drawing = options.drawing;
        runs[i].wallMs = FIRST_WALL_MS + static_cast<std::int64_t>((runs[i].seed * 0x9e3779b97f4a7c15ull) %
                                                                   static_cast<std::uint64_t>(WALL_SPREAD_MS));
        runs[i].data = fs::temp_directory_path() /
                       ("harrowdell-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(runs[i].seed));
        fs::remove_all(runs[i].data);
        fs::create_directories(runs[i].data);
    }
    std::size_t next = 0;
    int failed = 0;
    for (;;) {
        std::vector<SeedRun*> running;
        for (SeedRun& run : runs) {
            if (run.pipe >= 0) {
                running.push_back(&run);
            }
        }
        while (static_cast<int>(running.size()) < options.jobs && next < runs.size()) {
            startChild(runs[next], options.frames);
            if (runs[next].pipe >= 0) {
                running.push_back(&runs[next]);
            }
            ++next;
        }
        if (running.empty()) {
            break;
        }
        std::vector<pollfd> watch;
        watch.reserve(running.size());
        for (SeedRun* run : running) {
            watch.push_back({run->pipe, POLLIN, 0});
        }
        if (::poll(watch.data(), watch.size(), 1000) > 0) {
            for (std::size_t i = 0; i < watch.size(); ++i) {
                if (watch[i].revents != 0) {
                    follow(*running[i], options.frames);
                    if (running[i]->finished) {
                        const SeedRun& run = *running[i];
                        std::error_code ignored;
                        fs::remove_all(run.data, ignored);
                        if (run.fault.empty()) {
                            std::printf("seed %llu: %lld frames in %d start%s, no finding\n",
                                        static_cast<unsigned long long>(run.seed), static_cast<long long>(run.frame),
                                        run.starts, run.starts == 1 ? "" : "s");
                        } else {
                            ++failed;
                            std::printf("monkey: %s\n", run.fault.c_str());
                        }
                        std::fflush(stdout);
                    }
                }
            }
        }
        for (SeedRun* run : running) {
            if (run->pipe >= 0 && !run->hung && std::chrono::steady_clock::now() - run->heard > SILENCE_LIMIT) {
                run->hung = true;
                ::kill(run->pid, SIGKILL);
            }
        }
        std::int64_t total = 0;
        for (const SeedRun& run : runs) {
            total += run.frame;
        }
        std::fprintf(stderr, "\rmonkey: %lld of %lld frames", static_cast<long long>(total),
                     static_cast<long long>(options.frames) * options.seeds);
    }
    std::fprintf(stderr, "\n");
    return failed == 0 ? 0 : 1;
}

const bool registered = [] {
    registerCommand({"monkey", "[--seed S] [--seeds K] [--frames N] [--jobs J] [--online] [--no-drawing]",
                     "plays like an impatient child from a seeded save and stops, naming seed and frame, on a crash, "
                     "an escaped exception, a broken rule of the board, gold or lives below 0, a fallen level or "
                     "score, or a state that calm play cannot get back to a working map; online, against servers "
                     "that fail in every way they know, allowing the figures that their replies gave",
                     monkey});
    return true;
}();

} // namespace

} // namespace devtool
