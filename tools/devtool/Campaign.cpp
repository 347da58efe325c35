// Plays the whole game from an empty data folder as a new player would: through taps at what the screen shows and
// the back key, from the title over the map's first tutorial to every level in order, answering every dialog that
// comes up, retrying a lost level and waiting on the clock when the lives are out. The play runs in a child process,
// so that a crash or a hang is caught and named.

#include "Campaign.h"
#include "AutoPlayer.h"
#include "CalmPlayer.h"
#include "StageParts.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/Random.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "ui/Map.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace devtool {

namespace {

constexpr int FRAMES_PER_SECOND = 30;
constexpr int LAST_LEVEL = 90;
/// Losses of one level after which the campaign stops there and says so, rather than trying for ever.
constexpr int DEFAULT_TRIES = 15;
constexpr int TITLE_FRAMES = 900;
/// The longest the player may find nothing to do outside a level before the game counts as hung.
constexpr int IDLE_FRAMES = 120 * FRAMES_PER_SECOND;
/// While the player waits for lives or a lock, each frame stands for this much time.
constexpr double WAITING_FRAME_MS = 1000;
/// The longest wait on the clock, in game seconds, before it counts as one that never ends.
constexpr int LONGEST_WAIT_SECONDS = 8 * 24 * 3600;
constexpr std::uint64_t CAMPAIGN_SEED = 1;
constexpr int CAMPAIGN_THINK_FRAMES = 5;
/// The whole campaign, in real time, after which the child is stopped as hung.
constexpr auto WALL_LIMIT = std::chrono::minutes(90);

/// One line to the parent: a letter for what it says and the rest.
class Reporter {
public:
    explicit Reporter(int pipe) : _pipe(pipe) {}
    void say(char what, const std::string& text) const
    {
        const std::string line = std::string(1, what) + ' ' + text + '\n';
        [[maybe_unused]] const ssize_t written = ::write(_pipe, line.data(), line.size());
    }

private:
    int _pipe;
};

/// The player who goes through the whole game.
class CampaignPlayer : public CalmPlayer {
public:
    CampaignPlayer(pf::Runtime& runtime, const Reporter& reporter, int maxTries)
        : CalmPlayer(runtime), _reporter(reporter), _maxTries(maxTries)
    {
    }

    /// Empty when all levels were won; else why the campaign stopped.
    std::string run();

private:
    void placeChanged(const std::string& place) override { _reporter.say('P', place); }

    bool onMap();
    /// Plays the level that has opened; false with the fault set when the play went wrong.
    bool playLevel(std::string& fault);

    const Reporter& _reporter;
    int _maxTries;
    int _next = 1;
    std::map<int, int> _tries;
    std::uint64_t _seed = 1;
};

bool CampaignPlayer::onMap()
{
    if (hd::Display::getInstance().screen() != hd::Display::MAP_SCREEN || !hd::Map::exists()) {
        return false;
    }
    const pf::Ref<hd::Map>& map = hd::Map::getInstance();
    if (!map->isInited() || map->easing() || hd::LevelLoadingPanel::onScreen || !hd::Dialog::queue().empty()) {
        return false;
    }
    hd::User& player = hd::Main::player();
    if (player.life() <= 0 || player.level() < _next) {
        // Out of lives, or the next level still locked: the player lets the clock run.
        where(player.life() <= 0 ? "waiting for a life" : "waiting for level " + std::to_string(_next) + " to open");
        for (int second = 0; second < LONGEST_WAIT_SECONDS; ++second) {
            _runtime.runFrame(WAITING_FRAME_MS);
            if (hd::Dialog::current() || (player.life() > 0 && player.level() >= _next)) {
                resetIdle();
                return true;
            }
        }
        return false;
    }
    auto backs = findShown(*_runtime.stage(), "lvlBacks");
    auto container = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(backs);
    if (!container) {
        return false;
    }
    pf::Ref<pf::DisplayObject> button = container->getChildByName(std::to_string(_next));
    if (!button || !seen(*button)) {
        return false;
    }
    where("the map at level " + std::to_string(_next));
    return tapPart(*button);
}

bool CampaignPlayer::playLevel(std::string& fault)
{
    const int level = _next;
    const int tries = ++_tries[level];
    _reporter.say('T', std::to_string(level) + ' ' + std::to_string(tries));
    where("level " + std::to_string(level) + ", try " + std::to_string(tries));
    AutoPlayer player(_runtime, _seed++);
    player.setReportsToGame(true);
    // The campaign checks that the game can be got through, not how hard it is: on a timed level its player moves
    // as soon as the board rests, which keeps the whole run short.
    player.setThinkFrames(CAMPAIGN_THINK_FRAMES);
    const PlayOutcome outcome = player.playOpenLevel(level);
    resetIdle();
    if (!outcome.fault.empty()) {
        fault = "level " + std::to_string(level) + ", try " + std::to_string(tries) + ": " + outcome.fault;
        return false;
    }
    _reporter.say('R', std::to_string(level) + ' ' + (outcome.won ? "1" : "0"));
    if (outcome.won) {
        ++_next;
    } else if (tries >= _maxTries) {
        fault = "level " + std::to_string(level) + " was lost " + std::to_string(tries) +
                " times in a row, more than the player is let try";
        return false;
    }
    return true;
}

std::string CampaignPlayer::run()
{
    where("starting");
    // The same touches on the same boards: a campaign that stops somewhere stops there again.
    pf::Random::rules().setSeed(CAMPAIGN_SEED);
    hd::AppLinks::forgetGame();
    hd::Main::start(_runtime);
    for (int frame = 0; frame < TITLE_FRAMES; ++frame) {
        if (hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient()) {
            break;
        }
        _runtime.advanceFrames(1);
    }
    if (hd::Main::instance() == nullptr || !hd::Main::instance()->titleBuilt()) {
        return "the title did not come up";
    }
    while (_next <= LAST_LEVEL) {
        if (idleFrames() > IDLE_FRAMES) {
            return "nothing to do for " + std::to_string(IDLE_FRAMES / FRAMES_PER_SECOND) + " s at " + place() + ", " +
                   describe();
        }
        std::string fault;
        const auto& session = hd::Display::getInstance().game();
        const bool inLevel = hd::Display::getInstance().screen() == hd::Display::GAME_SCREEN && session &&
                             !session->destroyed() && session->typeEndGame() < 0;
        if (inLevel) {
            if (session->openToMoves()) {
                if (!playLevel(fault)) {
                    return fault;
                }
                continue;
            }
            // The level's start may ask something first, such as the timed start.
            if (answerDialog(fault)) {
                if (!fault.empty()) {
                    return fault;
                }
                continue;
            }
            advance();
            continue;
        }
        if (answerDialog(fault)) {
            if (!fault.empty()) {
                return fault;
            }
            continue;
        }
        if (followMapTutorial() || onTitle() || onMap()) {
            continue;
        }
        advance();
    }
    return "";
}

/// The child's side: a fresh data folder, the game, the campaign; lines to the parent.
[[noreturn]] void runChild(int pipe, const fs::path& data, int maxTries)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Reporter reporter(pipe);
    std::string fault;
    try {
        pf::Runtime::Options options;
        options.installFolder = HD_INSTALL_FOLDER;
        options.dataFolder = data.string();
        pf::Runtime& runtime = pf::Runtime::startHeadless(options);
        CampaignPlayer player(runtime, reporter, maxTries);
        fault = player.run();
    } catch (const std::exception& error) {
        fault = std::string("the game threw: ") + error.what();
    }
    reporter.say(fault.empty() ? 'D' : 'F', fault);
    ::close(pipe);
    std::_Exit(0);
}

struct LevelLine {
    int tries = 0;
    bool won = false;
};

/// What the parent has heard from the child.
struct Heard {
    std::map<int, LevelLine> levels;
    std::string place = "starting";
    std::string fault;
    bool done = false;
    int level = 0;
    int tries = 0;
};

void hear(Heard& heard, const std::string& line)
{
    if (line.size() < 2) {
        return;
    }
    const std::string text = line.substr(2);
    std::istringstream fields(text);
    switch (line[0]) {
    case 'P':
        heard.place = text;
        // HD_AUTOPLAY_TRACE=1 lists every place the player passes, not only the last.
        if (std::getenv("HD_AUTOPLAY_TRACE") != nullptr) {
            std::fprintf(stderr, "\ncampaign: at %s", text.c_str());
        }
        break;
    case 'T':
        fields >> heard.level >> heard.tries;
        heard.levels[heard.level].tries = heard.tries;
        break;
    case 'R': {
        int level = 0;
        int won = 0;
        fields >> level >> won;
        heard.levels[level].won = won != 0;
        break;
    }
    case 'F':
        heard.fault = text;
        break;
    case 'D':
        heard.done = true;
        break;
    default:
        break;
    }
}

int campaign(const std::vector<std::string>& arguments)
{
    int maxTries = DEFAULT_TRIES;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--tries" && i + 1 < arguments.size()) {
            maxTries = std::atoi(arguments[++i].c_str());
        } else {
            maxTries = 0;
        }
    }
    if (maxTries < 1) {
        std::fprintf(stderr, "autoplay --campaign [--tries N]\n");
        return 2;
    }
    const fs::path data = fs::temp_directory_path() / ("harrowdell-campaign-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    int ends[2];
    if (::pipe(ends) != 0) {
        std::fprintf(stderr, "campaign: no pipe\n");
        return 1;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::fprintf(stderr, "campaign: the play could not be started\n");
        return 1;
    }
    if (pid == 0) {
        ::close(ends[0]);
        runChild(ends[1], data, maxTries);
    }
    ::close(ends[1]);
    const auto started = std::chrono::steady_clock::now();
    Heard heard;
    std::string pending;
    bool open = true;
    bool late = false;
    while (open) {
        pollfd watch{ends[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, 500);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
            if (got <= 0 && !(got < 0 && errno == EINTR)) {
                open = false;
            } else if (got > 0) {
                pending.append(buffer, static_cast<std::size_t>(got));
                for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    hear(heard, pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            }
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        int won = 0;
        for (const auto& [level, line] : heard.levels) {
            won += line.won ? 1 : 0;
        }
        std::fprintf(stderr, "\rcampaign: %d of %d levels won, level %d try %d, %lld s: %-48.48s", won, LAST_LEVEL,
                     heard.level, heard.tries,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()),
                     heard.place.c_str());
        if (open && elapsed > WALL_LIMIT) {
            ::kill(pid, SIGKILL);
            late = true;
            open = false;
        }
    }
    std::fprintf(stderr, "\n");
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::error_code ignored;
    fs::remove_all(data, ignored);

    std::printf("level  tries  won\n");
    for (const auto& [level, line] : heard.levels) {
        std::printf("%5d  %5d  %s\n", level, line.tries, line.won ? "yes" : "no");
    }
    if (late) {
        std::fprintf(stderr, "campaign: hung and stopped at %s\n", heard.place.c_str());
        return 1;
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "campaign: the game crashed (%s) at %s\n", strsignal(WTERMSIG(status)),
                     heard.place.c_str());
        return 1;
    }
    if (!heard.fault.empty()) {
        std::fprintf(stderr, "campaign: stopped: %s\n", heard.fault.c_str());
        return 1;
    }
    if (!heard.done) {
        std::fprintf(stderr, "campaign: the game ended without a word at %s\n", heard.place.c_str());
        return 1;
    }
    std::printf("all %d levels won\n", LAST_LEVEL);
    return 0;
}

} // namespace

int playCampaign(const std::vector<std::string>& arguments)
{
    return campaign(arguments);
}

} // namespace devtool
