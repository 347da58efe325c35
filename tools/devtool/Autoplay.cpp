// Plays the levels of the levels file without a window, many plays at once, one process each, and tells how often
// each level is won, with how many stars and moves to spare. A crash, a hang or a broken rule of the board fails
// the run and names the level and the seed that show it.

#include "AutoPlayer.h"
#include "Campaign.h"
#include "DevCommand.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/Random.h"
#include "platform/desktop/Runtime.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace devtool {

namespace {

using Json = nlohmann::json;

// These limits count game frames, not wall time. At the player's 30 frames per second, 900 frames
// are 30 s of game time for the title to appear and the 600 of OPEN_FRAMES are 20 s. Running out
// of either ends the play with a fault.
constexpr int TITLE_FRAMES = 900;
// This and MAP_FRAMES are fixed waits that always run in full, unlike the two limits, which stop
// as soon as their condition holds.
constexpr int TITLE_SETTLE_FRAMES = 30;
constexpr int MAP_FRAMES = 32;
constexpr int OPEN_FRAMES = 600;
/// A play that has not ended after this long is stopped and counts as a hang.
constexpr auto PLAY_WALL_LIMIT = std::chrono::minutes(10);
constexpr int PLAYER_GOLD = 50;
constexpr int PLAYER_LIVES = 5;

/// The bar's boosters by the names that a level's tutorial lights them with.
const std::map<std::string, int> LESSON_BOOSTERS = {
    {"pick", hd::ShopListItems::BOOST_PICK},
    {"locust", hd::ShopListItems::BOOST_LOCUST},
    {"cat_chubby", hd::ShopListItems::BOOST_CAT},
    {"plus1bonus", hd::ShopListItems::BOOST_PLUS_1},
};

// The zeros in last and jobs only hold a place: readOptions replaces them with the number of
// levels and of processors before it reads the arguments.
struct Options {
    int first = 1;
    int last = 0;
    int seeds = 10;
    // When set, it wins over seeds, and each level is played once, with this seed.
    std::optional<int> onlySeed;
    int jobs = 0;
    bool json = false;
};

// Parsing runs with exceptions turned off, so a missing or malformed file yields a discarded
// value. That value is not an object, which is what autoplay tests before it uses the result.
Json levelsFile()
{
    std::ifstream file(fs::path(HD_INSTALL_FOLDER) / "data" / "levels.json");
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frame and one that the final frame brings about still counts. With frames at 0 it
// is a plain test.
bool advanceUntil(pf::Runtime& runtime, const std::function<bool()>& condition, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        if (condition()) {
            return true;
        }
        runtime.advanceFrames(1);
    }
    return condition();
}

/// The boosters that the level's tutorial teaches, one of each for the player to hold.
std::vector<int> lessonBoosters(const Json& level)
{
    std::vector<int> ids;
    // A level without this entry, or with one of another shape, teaches no booster. Names missing
    // from LESSON_BOOSTERS are passed over in the same way.
    const auto lit = level.find("helper_elementsGUI");
    if (lit == level.end() || !lit->is_object()) {
        return ids;
    }
    for (const auto& [step, names] : lit->items()) {
        if (!names.is_object()) {
            continue;
        }
        for (const auto& [index, name] : names.items()) {
            if (name.is_string()) {
                if (auto found = LESSON_BOOSTERS.find(name.get<std::string>()); found != LESSON_BOOSTERS.end()) {
                    ids.push_back(found->second);
                }
            }
        }
    }
    return ids;
}

/// The data folder of the play in that process.
fs::path dataFolderOf(pid_t pid)
{
    // The name depends on nothing but the process id, so the parent can find and delete the folder
    // of a child that died before it could do so itself.
    return fs::temp_directory_path() / ("harrowdell-autoplay-" + std::to_string(pid));
}

/// One play in this process: a fresh game in its own data folder, the player at the level, the level opened as
/// the level-start dialog opens it, and played to its end.
PlayOutcome playOnce(int level, int seed, const Json& levels)
{
    PlayOutcome outcome;
    outcome.level = level;
    outcome.seed = static_cast<std::uint64_t>(seed);
    const fs::path data = dataFolderOf(::getpid());
    // Process ids are used again, so a folder left by an earlier run could bear this name.
    // Removing it first keeps an old save out of this play.
    fs::remove_all(data);
    fs::create_directories(data);
    // Removes the folder on every way out of the function, the early returns and a thrown
    // exception included. The error code keeps remove_all from throwing inside the destructor.
    struct Cleanup {
        const fs::path& folder;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{data};

    pf::Runtime::Options options;
    options.installFolder = HD_INSTALL_FOLDER;
    options.dataFolder = data.string();
    pf::Runtime& runtime = pf::Runtime::startHeadless(options);
    hd::AppLinks::forgetGame();
    hd::Main::start(runtime);
    if (!advanceUntil(
            runtime,
            [] {
                return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient();
            },
            TITLE_FRAMES)) {
        outcome.fault = "the title did not come up";
        return outcome;
    }
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    hd::User& player = hd::Main::player();
    player.setLevel(level);
    player.setLife(PLAYER_LIVES);
    player.setCoins(PLAYER_GOLD);
    // The boosters are cleared before the lesson ones are added, so at this point the player holds
    // what the level's tutorial teaches and nothing else.
    hd::UserBoosters::clear();
    for (int id : lessonBoosters(levels[std::to_string(level)])) {
        hd::UserBoosters::addBooster(std::to_string(id), 1);
    }
    hd::Display::initLayers();
    runtime.advanceFrames(MAP_FRAMES);

    // Set after the title and map frames, so numbers drawn during them cannot shift those of the
    // level. The factor keeps level and seed pairs apart: level 12 with seed 3 gives 12 * 100003 +
    // 3 = 1200039, while level 3 with seed 12 gives 300021.
    pf::Random::rules().setSeed(static_cast<std::uint64_t>(level) * 100003u + static_cast<std::uint64_t>(seed));
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, level, {}});
    if (!advanceUntil(
            runtime,
            [] {
                const auto& session = hd::Display::getInstance().game();
                return session && session->openToMoves();
            },
            OPEN_FRAMES)) {
        outcome.fault = "the level did not open to moves";
        return outcome;
    }
    AutoPlayer autoPlayer(runtime, static_cast<std::uint64_t>(seed));
    outcome = autoPlayer.playOpenLevel(level);
    // The assignment above replaced the whole outcome, so the seed is put in again. Sorting and
    // the fault report rely on it.
    outcome.seed = static_cast<std::uint64_t>(seed);
    // The runtime is shut down while its data folder still exists; Cleanup deletes the folder only
    // when the function returns.
    pf::Runtime::shutDown();
    return outcome;
}

// Writes the outcome as one line for the pipe, in the order in which decode reads it. The fault
// goes last because it may contain spaces. The goals must be a single word and never empty, which
// is why they default to "-". A default outcome with fault "x" becomes "0 -1 0 0 0 0 - x".
std::string encode(const PlayOutcome& outcome)
{
    std::ostringstream line;
    line << outcome.won << ' ' << outcome.endCode << ' ' << outcome.stars << ' ' << outcome.movesLeft << ' '
         << outcome.score << ' ' << outcome.movesMade << ' ' << outcome.goalsLeft << ' ' << outcome.fault;
    return line.str();
}

// Reads back what encode wrote. Level and seed are not in the text and come from the job. Text
// that is empty or cut short, as after a crash, becomes a fault of its own, which runAll may
// replace with a more exact one.
PlayOutcome decode(int level, int seed, const std::string& text)
{
    PlayOutcome outcome;
    outcome.level = level;
    outcome.seed = static_cast<std::uint64_t>(seed);
    std::istringstream line(text);
    if (!(line >> outcome.won >> outcome.endCode >> outcome.stars >> outcome.movesLeft >> outcome.score >>
          outcome.movesMade >> outcome.goalsLeft)) {
        outcome.fault = "the play ended without an outcome";
        return outcome;
    }
    // Takes the rest of the line, spaces included. For a sound play nothing follows the goals, the
    // read fails and the fault stays empty.
    std::getline(line >> std::ws, outcome.fault);
    return outcome;
}

struct Job {
    int level;
    int seed;
};

// A child process at work. The pipe member is the read end, which stays open until drain closes
// it; the struct has no destructor that would do so.
struct Running {
    Job job;
    pid_t pid;
    int pipe;
    std::chrono::steady_clock::time_point started;
    std::string text;
};

/// Starts the play in a child process that writes its outcome into a pipe.
std::optional<Running> launch(const Job& job, const Json& levels)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::nullopt;
    }
    // Output still waiting in the buffers would be copied into the child by fork and could then be
    // printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(ends[0]);
        // A headless play has nothing to hear.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string line;
        try {
            line = encode(playOnce(job.level, job.seed, levels));
        } catch (const std::exception& error) {
            // An exception that the game throws travels to the parent as an ordinary outcome with
            // a fault. Something thrown that is not a std::exception ends the child by a signal
            // instead, and the parent reports a crash.
            PlayOutcome failed;
            failed.fault = std::string("the game threw: ") + error.what();
            line = encode(failed);
        }
        line += '\n';
        [[maybe_unused]] const ssize_t written = ::write(ends[1], line.data(), line.size());
        ::close(ends[1]);
        // Leaves without running exit handlers or the destructors of static objects, which the
        // child has inherited from the parent. The outcome is already in the pipe by then.
        std::_Exit(0);
    }
    ::close(ends[1]);
    // With the parent's write end closed, the child holds the last one, so its end brings the end
    // of the pipe's data that drain waits for.
    return Running{job, pid, ends[0], std::chrono::steady_clock::now(), {}};
}

// Reads until the end of the data and closes the pipe. The reads block, so runAll calls this only
// once the child has ended; on a live child it would hold up all the other plays. A read
// interrupted by a signal is tried again.
void drain(Running& play)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(play.pipe, buffer, sizeof buffer);
        if (got > 0) {
            play.text.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    ::close(play.pipe);
}

// Keeps up to the given number of children running from a single thread: fill the free places,
// look at each child once, sleep, repeat. Outcomes come back in the order in which plays finish,
// not the order of the jobs, but each job yields exactly one.
std::vector<PlayOutcome> runAll(const std::vector<Job>& jobs, int parallel, const Json& levels)
{
    std::vector<PlayOutcome> outcomes;
    std::vector<Running> running;
    std::size_t next = 0;
    int faults = 0;
    // No real count equals this value, so the first call of progress always prints; later calls
    // print only when a count has changed.
    std::size_t shownDone = SIZE_MAX;
    std::size_t shownRunning = SIZE_MAX;
    auto progress = [&] {
        if (shownDone == outcomes.size() && shownRunning == running.size()) {
            return;
        }
        shownDone = outcomes.size();
        shownRunning = running.size();
        std::fprintf(stderr, "\rautoplay: %zu of %zu plays done, %zu running, %d faults ", outcomes.size(), jobs.size(),
                     running.size(), faults);
    };
    while (next < jobs.size() || !running.empty()) {
        // A job that fails to start is recorded as a fault and takes no place, so the loop goes
        // straight on to the next one.
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            if (auto started = launch(jobs[next], levels)) {
                running.push_back(std::move(*started));
            } else {
                PlayOutcome failed;
                failed.level = jobs[next].level;
                failed.seed = static_cast<std::uint64_t>(jobs[next].seed);
                failed.fault = "the play could not be started";
                outcomes.push_back(failed);
                ++faults;
            }
            ++next;
        }
        progress();
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            // Does not wait: the result is 0 while the child still runs.
            const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
            const bool late = std::chrono::steady_clock::now() - it->started > PLAY_WALL_LIMIT;
            if (done == 0 && !late) {
                ++it;
                continue;
            }
            // The child ran past the limit. After the kill, the second waitpid blocks until it is
            // really gone, so its folder can be deleted and its pipe read to the end.
            if (done == 0) {
                ::kill(it->pid, SIGKILL);
                ::waitpid(it->pid, &status, 0);
            }
            // A child ended by a signal never ran its Cleanup, so the parent deletes the folder in
            // its place.
            if (done == 0 || WIFSIGNALED(status)) {
                std::error_code ignored;
                fs::remove_all(dataFolderOf(it->pid), ignored);
            }
            drain(*it);
            PlayOutcome outcome = decode(it->job.level, it->job.seed, it->text);
            // The hang is tested first, because a child stopped for lateness also shows as ended
            // by a signal and would otherwise be reported as a crash.
            if (done == 0) {
                outcome.fault = "the play hung and was stopped";
            } else if (WIFSIGNALED(status)) {
                outcome.fault = std::string("the game crashed: ") + strsignal(WTERMSIG(status));
            }
            faults += outcome.fault.empty() ? 0 : 1;
            outcomes.push_back(outcome);
            // Erasing already yields the next element, so the iterator is advanced by hand only
            // for plays that go on.
            it = running.erase(it);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    progress();
    std::fprintf(stderr, "\n");
    return outcomes;
}

// Returns nothing for an unknown argument, a flag without its value or numbers out of range; the
// caller then prints the usage.
std::optional<Options> readOptions(const std::vector<std::string>& arguments, int levelsInFile)
{
    Options options;
    options.last = levelsInFile;
    // The library may report 0 processors when it cannot tell, hence the floor of 1.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--levels" && hasValue) {
            const std::string range = arguments[++i];
            // "5-9" fills both ends. "7" fills only the first, so the second scan reads it again
            // and the range becomes 7 to 7.
            if (std::sscanf(range.c_str(), "%d-%d", &options.first, &options.last) != 2) {
                if (std::sscanf(range.c_str(), "%d", &options.first) != 1) {
                    return std::nullopt;
                }
                options.last = options.first;
            }
        } else if (argument == "--seeds" && hasValue) {
            // Text that is not a number reads as 0, which the check at the end refuses for --seeds
            // and --jobs. For --seed, 0 is a seed like any other.
            options.seeds = std::atoi(arguments[++i].c_str());
        } else if (argument == "--seed" && hasValue) {
            options.onlySeed = std::atoi(arguments[++i].c_str());
        } else if (argument == "--jobs" && hasValue) {
            options.jobs = std::atoi(arguments[++i].c_str());
        } else {
            return std::nullopt;
        }
    }
    // Checked after all arguments, so their order does not matter. In a file of 100 levels, 0-5,
    // 90-101 and 9-3 are all refused.
    if (options.first < 1 || options.last > levelsInFile || options.first > options.last || options.seeds < 1 ||
        options.jobs < 1) {
        return std::nullopt;
    }
    return options;
}

// Stars and movesLeft are sums over the wins, from which the table makes averages. Plays with a
// fault count in plays alone, so wins and losses can add up to less than plays.
struct LevelSummary {
    int plays = 0;
    int wins = 0;
    int threeStars = 0;
    int stars = 0;
    int movesLeft = 0;
    /// Of each win, in the order of the seeds: what was left at the goals and the score, for tuning the level.
    std::vector<int> wonMovesLeft;
    // Filled together with wonMovesLeft, so the same index in both lists means the same win.
    std::vector<int> wonScores;
    /// Of each loss: what the goals still lacked.
    std::vector<std::string> lostGoalsLeft;
};

int autoplay(const std::vector<std::string>& arguments)
{
    // Recognised only as the first argument. The rest goes to playCampaign, whose result becomes
    // this command's, and the options below are not read.
    if (!arguments.empty() && arguments.front() == "--campaign") {
        return playCampaign({arguments.begin() + 1, arguments.end()});
    }
    const Json levels = levelsFile();
    if (!levels.is_object() || levels.empty()) {
        std::fprintf(stderr, "autoplay: the levels file cannot be read\n");
        return 1;
    }
    // The number of entries serves as the highest level, so the file's keys must run from "1" up
    // without gaps: playOnce looks each level up by its number.
    const std::optional<Options> options = readOptions(arguments, static_cast<int>(levels.size()));
    if (!options) {
        std::fprintf(stderr, "autoplay: [--levels A-B] [--seeds N | --seed S] [--jobs N] [--json]; levels 1-%zu\n",
                     levels.size());
        return 2;
    }
    std::vector<Job> jobs;
    for (int level = options->first; level <= options->last; ++level) {
        if (options->onlySeed) {
            jobs.push_back({level, *options->onlySeed});
            continue;
        }
        // Levels 3-4 with two seeds give the jobs 3/1, 3/2, 4/1 and 4/2.
        for (int seed = 1; seed <= options->seeds; ++seed) {
            jobs.push_back({level, seed});
        }
    }
    std::vector<PlayOutcome> outcomes = runAll(jobs, options->jobs, levels);
    // Plays finish in any order. Sorting by level and seed makes the report independent of timing
    // and puts the lists of each level in seed order.
    std::sort(outcomes.begin(), outcomes.end(), [](const PlayOutcome& a, const PlayOutcome& b) {
        return a.level != b.level ? a.level < b.level : a.seed < b.seed;
    });

    std::map<int, LevelSummary> summary;
    // Points into outcomes, which must not be sorted, grown or shrunk from here on.
    std::vector<const PlayOutcome*> faults;
    for (const PlayOutcome& outcome : outcomes) {
        LevelSummary& entry = summary[outcome.level];
        ++entry.plays;
        // A play with a fault says nothing about how hard the level is, so it adds to neither wins
        // nor losses. It still weighs on the share won: 6 wins in 10 plays, one of them faulty,
        // show as 60 %.
        if (!outcome.fault.empty()) {
            faults.push_back(&outcome);
            continue;
        }
        if (outcome.won) {
            ++entry.wins;
            entry.stars += outcome.stars;
            entry.movesLeft += outcome.movesLeft;
            entry.threeStars += outcome.stars == 3 ? 1 : 0;
            entry.wonMovesLeft.push_back(outcome.movesLeft);
            entry.wonScores.push_back(outcome.score);
        } else {
            entry.lostGoalsLeft.push_back(outcome.goalsLeft);
        }
    }
    if (options->json) {
        Json array = Json::array();
        for (const auto& [level, entry] : summary) {
            array.push_back({{"level", level},
                             {"plays", entry.plays},
                             {"wins", entry.wins},
                             {"threeStars", entry.threeStars},
                             {"movesLeft", entry.wonMovesLeft},
                             {"scores", entry.wonScores},
                             {"lostGoalsLeft", entry.lostGoalsLeft}});
        }
        std::printf("%s\n", array.dump(1).c_str());
    } else {
        std::printf("level  plays  wins  won %%  3 stars  stars  moves left\n");
        for (const auto& [level, entry] : summary) {
            // A level without a win is divided by 1 and shows averages of 0.0. Four wins with 10
            // stars between them show 2.5. The plays need no such floor, as an entry exists only
            // once a play has been counted.
            const double wins = std::max(1, entry.wins);
            std::printf("%5d  %5d  %4d  %5.0f  %7d  %5.1f  %10.1f\n", level, entry.plays, entry.wins,
                        100.0 * entry.wins / entry.plays, entry.threeStars, entry.stars / wins, entry.movesLeft / wins);
        }
    }
    // Faults go to the error stream, apart from the table or JSON. The level and seed named here
    // can be given to --levels and --seed to repeat the play.
    for (const PlayOutcome* fault : faults) {
        std::fprintf(stderr, "autoplay: level %d, seed %llu: %s\n", fault->level,
                     static_cast<unsigned long long>(fault->seed), fault->fault.c_str());
    }
    // Lost levels do not fail the run; a single fault does. Bad arguments return 2 instead.
    return faults.empty() ? 0 : 1;
}

// The command registers itself as a side effect of initialising this constant, so registerCommand
// has to work during static initialisation, whichever file's statics are set up first.
const bool REGISTERED = [] {
    registerCommand({"autoplay", "[--levels A-B] [--seeds N | --seed S] [--jobs N] [--json] | --campaign [--tries N]",
                     "plays the levels without a window, each from a fresh save, and tells how often each is won; "
                     "with --campaign, the whole game in order from an empty data folder",
                     autoplay});
    return true;
}();

} // namespace

} // namespace devtool
