// Measures how light the game runs at 720x1280 and prints each figure as a `name value` line. Every measurement
// runs in a child process of its own, so that memory and processor time are those of one program: a bare window
// that draws one full-screen quad 30 times a second, the game from its start through the title at rest and the map
// at rest with its first lesson into a resting and a busy level, the opening frames of the dialogs, and many levels
// played without a window.

#include "AutoPlayer.h"
#include "DevCommand.h"
#include "Gallery.h"
#include "GameGalleryScenes.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"
#include "ui/Map.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace devtool {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
/// What the title may take: 1500 ms, the loading bar's 100 frames and 500 ms.
constexpr double TITLE_BUDGET_MS = 1500 + 100 * pf::Clock::FRAME_MS + 500;
constexpr int TITLE_FRAMES = 900;
constexpr int OPEN_FRAMES = 600;
constexpr int MAP_FRAMES = 32;
/// A resting level, or the map with its lesson, is measured after its opening has played out.
constexpr int REST_SETTLE_FRAMES = 150;
/// The map's entry: its 30 frames, the curtain's slide out and the first lesson's coming up.
constexpr int MAP_ENTRY_FRAMES = 600;
constexpr int MEASURE_FRAMES = 150;
constexpr int RESTING_LEVEL = 12;
constexpr int BUSY_LEVEL = 40;
constexpr int FIRST_GROWTH_LEVELS = 20;
constexpr int PLAYER_LIVES = 5;
constexpr int PLAYER_GOLD = 50;
/// The picture of the launch screen that fades away over the title.
constexpr std::string_view LAUNCH_FADE = "launchFade";

struct Options {
    bool window = false;
    int levels = 200;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double residentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double heapKb()
{
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

int displayObjects(const pf::DisplayObject& object)
{
    int count = 1;
    if (const auto* container = dynamic_cast<const pf::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            count += displayObjects(*child);
        }
    }
    return count;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

/// Figures that a child hands to the parent, one `name value` line each.
class Figures {
public:
    explicit Figures(int pipe) : _pipe(pipe) {}
    void put(const std::string& name, double value) const
    {
        char line[160];
        const int length = std::snprintf(line, sizeof line, "%s %.6g\n", name.c_str(), value);
        [[maybe_unused]] const ssize_t written = ::write(_pipe, line, static_cast<std::size_t>(length));
    }

private:
    int _pipe;
};

std::unique_ptr<pf::DesktopWindow> openWindow(const Options& options)
{
    std::string error;
    auto window = pf::DesktopWindow::open("bench", WIDTH, HEIGHT, !options.window, error);
    if (!window) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
    }
    return window;
}

/// Runs frames at 30 a second in real time, as the desktop's loop does, until done() or the frame budget is spent.
bool pacedUntil(pf::Runtime& runtime, const std::function<bool()>& done, int frames)
{
    auto previous = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        const auto now = Clock::now();
        runtime.runFrame(std::chrono::duration<double, std::milli>(now - previous).count());
        previous = now;
        const double spent = msSince(now);
        if (spent < pf::Clock::FRAME_MS) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pf::Clock::FRAME_MS - spent));
        }
    }
    return done();
}

bool fastUntil(pf::Runtime& runtime, const std::function<bool()>& done, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) {
            return true;
        }
        runtime.advanceFrames(1);
    }
    return done();
}

/// The bare window: one full-screen quad 30 times a second.
int measureBareWindow(const Options& options, const Figures& figures)
{
    const auto started = Clock::now();
    auto window = openWindow(options);
    if (!window) {
        return 1;
    }
    pf::Renderer renderer;
    renderer.setDrawableSize(window->drawableWidth(), window->drawableHeight());
    pf::RenderVertex vertices[4];
    pf::Quad(WIDTH, HEIGHT, 0x3a7bd5).writeVertices(vertices);
    auto drawFrame = [&] {
        renderer.beginFrame(WIDTH, HEIGHT, 0);
        renderer.drawQuads(vertices, 1, nullptr);
        renderer.endFrame();
        window->present({true, {}});
        renderer.finish();
    };
    drawFrame();
    figures.put("bare_first_frame_ms", msSince(started));
    const double cpuBefore = processorMs();
    for (int frame = 0; frame < MEASURE_FRAMES; ++frame) {
        const auto now = Clock::now();
        drawFrame();
        const double spent = msSince(now);
        if (spent < pf::Clock::FRAME_MS) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pf::Clock::FRAME_MS - spent));
        }
    }
    figures.put("bare_cpu_ms", processorMs() - cpuBefore);
    figures.put("bare_resident_kb", residentKb());
    return 0;
}

/// A fresh game whose player stands at the level, with what a level's start needs. The offline save stands there
/// too: the replies that the game makes up from it would otherwise take the player back to its level.
void readyPlayerFor(int level)
{
    hd::User& player = hd::Main::player();
    player.setLevel(std::max(player.level(), level));
    hd::Connection::load()["user"]["level"] = player.level();
    player.setLife(PLAYER_LIVES);
    player.setCoins(PLAYER_GOLD);
    hd::UserBoosters::clear();
}

bool openLevel(pf::Runtime& runtime, int level, std::uint64_t seed)
{
    readyPlayerFor(level);
    pf::Random::rules().setSeed(static_cast<std::uint64_t>(level) * 100003u + seed);
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, level, {}});
    return fastUntil(
        runtime,
        [] {
            const auto& session = hd::Display::getInstance().game();
            return session && session->openToMoves();
        },
        OPEN_FRAMES);
}

/// Closes what a level left on screen, the results and what follows them, as a player on the way to the next level
/// does: a level started under a dialog would leave that dialog over its board.
bool closeDialogs(pf::Runtime& runtime)
{
    constexpr int CLOSE_EVERY_FRAMES = 15;
    return fastUntil(
        runtime,
        [] {
            const bool open = hd::Dialog::current() || !hd::Dialog::queue().empty();
            if (open && pf::Clock::instance().frame() % CLOSE_EVERY_FRAMES == 0) {
                hd::Dialog::hideAll();
            }
            return !open;
        },
        OPEN_FRAMES);
}

bool titleUp()
{
    return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient();
}

/// The title shows through the launch screen's fading picture from the frame on which that fade begins.
bool titleShows(pf::Runtime& runtime)
{
    return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() &&
           (runtime.stage()->getChildByName(LAUNCH_FADE) != nullptr || hd::Dim::autoOrient());
}

pf::Runtime::Options gameOptions(const fs::path& data)
{
    pf::Runtime::Options options;
    options.installFolder = HD_INSTALL_FOLDER;
    options.dataFolder = data.string();
    return options;
}

/// The processor time of MEASURE_FRAMES frames in real time, the graphics' work included.
double restingCpuMs(pf::Runtime& runtime)
{
    // The graphics finish what was asked of them at both ends, so that each stretch bears its own rasterising.
    runtime.renderer()->finish();
    const double cpuBefore = processorMs();
    pacedUntil(
        runtime, [] { return false; }, MEASURE_FRAMES);
    runtime.renderer()->finish();
    return processorMs() - cpuBefore;
}

/// The map shown, its curtain gone and the first lesson of a new player on it.
bool mapWithLesson()
{
    return hd::Map::exists() && hd::Map::getInstance()->isInited() && hd::Map::getInstance()->stage() != nullptr &&
           !hd::LevelLoadingPanel::onScreen && hd::HelperQX::exists() && hd::HelperQX::onScreen;
}

/// The game in its window: first picture, the title and the map at rest, a resting level, minimised, and a busy
/// level played through.
int measureGame(const Options& options, const Figures& figures, const fs::path& data)
{
    const auto started = Clock::now();
    auto window = openWindow(options);
    if (!window) {
        return 1;
    }
    auto renderer = std::make_unique<pf::Renderer>();
    pf::Runtime& runtime = pf::Runtime::startWindowed(gameOptions(data), std::move(window), std::move(renderer));
    pf::DeviceServices::installDesktop();
    hd::AppLinks::forgetGame();

    std::vector<double> ownMs;
    int draws = 0;
    runtime.setFrameObserver([&](double own, bool drew) {
        ownMs.push_back(own);
        draws += drew ? 1 : 0;
    });
    hd::Main::start(runtime);
    if (!pacedUntil(
            runtime, [&] { return draws > 0; }, TITLE_FRAMES)) {
        std::fprintf(stderr, "bench: the game drew nothing\n");
        return 1;
    }
    figures.put("first_frame_ms", msSince(started));
    if (!pacedUntil(
            runtime, [&runtime] { return titleShows(runtime); }, TITLE_FRAMES)) {
        std::fprintf(stderr, "bench: the title did not come up\n");
        return 1;
    }
    figures.put("title_ms", msSince(started));
    figures.put("title_budget_ms", TITLE_BUDGET_MS);
    if (!pacedUntil(runtime, titleUp, TITLE_FRAMES)) {
        std::fprintf(stderr, "bench: the launch screen did not fade away\n");
        return 1;
    }

    runtime.advanceFrames(REST_SETTLE_FRAMES);
    draws = 0;
    figures.put("title_cpu_ms", restingCpuMs(runtime));
    figures.put("title_draws", draws);
    figures.put("title_resident_kb", residentKb());

    // A new player's map, with the lesson that points at the first level.
    hd::Display::initLayers();
    if (!fastUntil(runtime, mapWithLesson, MAP_ENTRY_FRAMES)) {
        std::fprintf(stderr, "bench: the map's first lesson did not come up\n");
        return 1;
    }
    runtime.advanceFrames(REST_SETTLE_FRAMES);
    draws = 0;
    figures.put("map_cpu_ms", restingCpuMs(runtime));
    figures.put("map_draws", draws);
    figures.put("map_resident_kb", residentKb());
    hd::HelperQX::getInstance().destroyHelper(true);

    if (!openLevel(runtime, RESTING_LEVEL, 1)) {
        std::fprintf(stderr, "bench: level %d did not open to moves\n", RESTING_LEVEL);
        return 1;
    }
    runtime.advanceFrames(REST_SETTLE_FRAMES);

    runtime.stage()->setRequiresRedraw();
    runtime.advanceFrames(1);
    figures.put("draw_calls", runtime.renderer()->drawCount());
    draws = 0;
    figures.put("rest_cpu_ms", restingCpuMs(runtime));
    figures.put("rest_draws", draws);
    figures.put("level_resident_kb", residentKb());

    runtime.setSuspended(true);
    const double cpuBefore = processorMs();
    draws = 0;
    pacedUntil(
        runtime, [] { return false; }, MEASURE_FRAMES);
    figures.put("minimised_cpu_ms", processorMs() - cpuBefore);
    figures.put("minimised_draws", draws);
    runtime.setSuspended(false);

    if (!openLevel(runtime, BUSY_LEVEL, 1)) {
        std::fprintf(stderr, "bench: level %d did not open to moves\n", BUSY_LEVEL);
        return 1;
    }
    ownMs.clear();
    AutoPlayer player(runtime, 1);
    const PlayOutcome outcome = player.playOpenLevel(BUSY_LEVEL);
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "bench: level %d: %s\n", BUSY_LEVEL, outcome.fault.c_str());
        return 1;
    }
    figures.put("frame_median_ms", percentile(ownMs, 0.5));
    figures.put("frame_p99_ms", percentile(ownMs, 0.99));
    figures.put("busy_frames", static_cast<double>(ownMs.size()));
    runtime.setFrameObserver(nullptr);
    pf::Runtime::shutDown();
    return 0;
}

/// Each dialog of the gallery on a fresh stage: the processor time of the frame in which it opens. What the entry
/// builds behind the dialog (a map, a level) runs in frames of its own; an opening is the work from the end of one
/// frame to the end of the next in which a dialog was made: making and showing it, and drawing the picture with it.
/// The friends' sample photos that an entry makes just before stand for pictures that arrived frames earlier, and
/// their making is left out.
int measureDialogs(const Options& options, const Figures& figures, const fs::path& data)
{
    auto window = openWindow(options);
    if (!window) {
        return 1;
    }
    double slowest = 0;
    std::string slowestName;
    // HD_BENCH_DIALOGS=WORD measures only the dialogs whose name holds it.
    const char* only = std::getenv("HD_BENCH_DIALOGS");
    for (const GalleryEntry& entry : galleryEntries()) {
        if (entry.className.find("Dialog") == std::string::npos ||
            (only != nullptr && entry.className.find(only) == std::string::npos)) {
            continue;
        }
        fs::remove_all(data);
        fs::create_directories(data);
        pf::Runtime& runtime = pf::Runtime::startHeadless(gameOptions(data));
        runtime.attachRenderer(std::make_unique<pf::Renderer>());
        // Each entry hands out the friends' faces anew, as the gallery does.
        scenes::forgetSamplePhotos();
        double frameEnd = threadProcessorMs();
        double photosAtFrameEnd = scenes::samplePhotoMs();
        std::size_t made = 0;
        double opening = 0;
        double last = 0;
        runtime.setFrameObserver([&](double, bool) {
            const double now = threadProcessorMs();
            const double photos = scenes::samplePhotoMs();
            last = now - frameEnd - (photos - photosAtFrameEnd);
            frameEnd = now;
            photosAtFrameEnd = photos;
            const std::size_t dialogs = hd::Dialog::createdDialogs().size();
            if (dialogs > made) {
                opening = std::max(opening, last);
            }
            made = dialogs;
        });
        entry.show(runtime);
        runtime.advanceFrames(1);
        runtime.setFrameObserver(nullptr);
        // An entry that makes no dialog of the dialog class is measured by its last frame.
        if (opening == 0) {
            opening = last;
        }
        if (opening > slowest) {
            slowest = opening;
            slowestName = entry.className;
        }
        pf::Runtime::shutDown();
        figures.put("open_ms." + entry.className, opening);
        std::fprintf(stderr, "bench: %s opens in %.1f ms\n", entry.className.c_str(), opening);
    }
    std::fprintf(stderr, "bench: the slowest dialog to open is %s\n", slowestName.c_str());
    figures.put("dialog_open_ms", slowest);
    return 0;
}

/// Many levels in a row without a window, each played to its end: memory after the first ones and after all, and
/// how much faster than real time the game runs.
int measureLevels(const Options& options, const Figures& figures, const fs::path& data)
{
    pf::Runtime& runtime = pf::Runtime::startHeadless(gameOptions(data));
    hd::AppLinks::forgetGame();
    long frames = 0;
    runtime.setFrameObserver([&](double, bool) { ++frames; });
    hd::Main::start(runtime);
    if (!fastUntil(runtime, titleUp, TITLE_FRAMES)) {
        std::fprintf(stderr, "bench: the title did not come up\n");
        return 1;
    }
    hd::Display::initLayers();
    runtime.advanceFrames(MAP_FRAMES);
    double wallMs = 0;
    long playedFrames = 0;
    bool sound = true;
    auto remember = [&](const char* when) {
        figures.put(std::string(when) + "_resident_kb", residentKb());
        figures.put(std::string(when) + "_heap_kb", heapKb());
        figures.put(std::string(when) + "_objects", displayObjects(*runtime.stage()));
    };
    for (int played = 0; played < options.levels; ++played) {
        // The first twenty levels over and over, so that later plays meet nothing new to load.
        const int level = 1 + played % FIRST_GROWTH_LEVELS;
        if (!openLevel(runtime, level, static_cast<std::uint64_t>(played))) {
            std::fprintf(stderr, "bench: level %d did not open to moves\n", level);
            return 1;
        }
        const auto start = Clock::now();
        const long before = frames;
        AutoPlayer player(runtime, static_cast<std::uint64_t>(played));
        const PlayOutcome outcome = player.playOpenLevel(level);
        if (!outcome.fault.empty()) {
            std::fprintf(stderr, "bench: level %d, seed %d: %s\n", level, played, outcome.fault.c_str());
            sound = false;
            break;
        }
        wallMs += msSince(start);
        playedFrames += frames - before;
        const bool closed = closeDialogs(runtime);
        hd::Display::switchScreen(hd::Display::MAP_SCREEN);
        runtime.advanceFrames(MAP_FRAMES);
        if (!closed || !closeDialogs(runtime)) {
            std::fprintf(stderr, "bench: the dialogs after level %d did not close\n", level);
            sound = false;
            break;
        }
        if (played + 1 == FIRST_GROWTH_LEVELS) {
            remember("early");
        }
    }
    if (sound) {
        remember("late");
    }
    // The levels that ended give the speed, even when a later one did not.
    if (playedFrames > 0) {
        figures.put("slowdown", wallMs / (static_cast<double>(playedFrames) * pf::Clock::FRAME_MS));
    }
    runtime.setFrameObserver(nullptr);
    pf::Runtime::shutDown();
    return sound ? 0 : 1;
}

/// Runs one measurement in a child process and gathers its figures; false when it failed.
bool inChild(const std::string& name, const std::function<int(const Figures&, const fs::path&)>& measure,
             std::map<std::string, double>& all)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        return false;
    }
    std::fflush(nullptr);
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    const fs::path data = fs::temp_directory_path() / ("harrowdell-bench-" + name);
    if (pid == 0) {
        ::close(ends[0]);
        fs::remove_all(data);
        fs::create_directories(data);
        const int code = measure(Figures(ends[1]), data);
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    std::istringstream lines(text);
    std::string key;
    double value = 0;
    while (lines >> key >> value) {
        all[key] = value;
    }
    std::fprintf(stderr, "bench: %s measured in %.1f s\n", name.c_str(), msSince(started) / 1000);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: the %s measurement failed\n", name.c_str());
        return false;
    }
    return true;
}

double ratio(const std::map<std::string, double>& all, const std::string& of, const std::string& to)
{
    const auto top = all.find(of);
    const auto bottom = all.find(to);
    if (top == all.end() || bottom == all.end() || bottom->second <= 0) {
        return 0;
    }
    return top->second / bottom->second;
}

int bench(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--window") {
            options.window = true;
        } else if (arguments[i] == "--levels" && i + 1 < arguments.size()) {
            options.levels = std::max(FIRST_GROWTH_LEVELS, std::atoi(arguments[++i].c_str()));
        } else {
            std::fprintf(stderr, "bench [--window] [--levels N]\n");
            return 2;
        }
    }
    std::map<std::string, double> all;
    // HD_BENCH_ONLY=bare|game|dialogs|levels runs that measurement alone.
    const char* only = std::getenv("HD_BENCH_ONLY");
    auto wanted = [only](const char* name) { return only == nullptr || std::string(only) == name; };
    using Measure = std::function<int(const Options&, const Figures&, const fs::path&)>;
    const std::vector<std::pair<const char*, Measure>> measurements = {
        {"bare", [](const Options& o, const Figures& f, const fs::path&) { return measureBareWindow(o, f); }},
        {"game", measureGame},
        {"dialogs", measureDialogs},
        {"levels", measureLevels},
    };
    bool sound = true;
    for (const auto& [name, measure] : measurements) {
        if (wanted(name)) {
            sound =
                inChild(
                    name, [&](const Figures& figures, const fs::path& data) { return measure(options, figures, data); },
                    all) &&
                sound;
        }
    }

    // A ratio whose parts were not both measured is left out.
    auto putRatio = [&all](const std::string& name, double value) {
        if (value > 0) {
            all[name] = value;
        }
    };
    putRatio("cpu_ratio", ratio(all, "rest_cpu_ms", "bare_cpu_ms"));
    putRatio("map_cpu_ratio", ratio(all, "map_cpu_ms", "bare_cpu_ms"));
    putRatio("title_cpu_ratio", ratio(all, "title_cpu_ms", "bare_cpu_ms"));
    putRatio("minimised_cpu_ratio", ratio(all, "minimised_cpu_ms", "bare_cpu_ms"));
    putRatio("memory_ratio", ratio(all, "level_resident_kb", "bare_resident_kb"));
    putRatio("first_frame_ratio", ratio(all, "first_frame_ms", "bare_first_frame_ms"));
    putRatio("title_ratio", ratio(all, "title_ms", "title_budget_ms"));
    putRatio("growth_ratio",
             std::max({ratio(all, "late_resident_kb", "early_resident_kb"), ratio(all, "late_heap_kb", "early_heap_kb"),
                       ratio(all, "late_objects", "early_objects")}));
    // The table's figures first, then what they were made from.
    const std::vector<std::string> table = {"frame_median_ms",   "frame_p99_ms",  "dialog_open_ms",  "draw_calls",
                                            "cpu_ratio",         "map_cpu_ratio", "title_cpu_ratio", "memory_ratio",
                                            "first_frame_ratio", "title_ratio",   "growth_ratio",    "slowdown"};
    for (const std::string& name : table) {
        if (auto found = all.find(name); found != all.end()) {
            std::printf("%s %.3f\n", name.c_str(), found->second);
        }
    }
    for (const auto& [name, value] : all) {
        if (std::find(table.begin(), table.end(), name) == table.end()) {
            std::printf("%s %.3f\n", name.c_str(), value);
        }
    }
    return sound ? 0 : 1;
}

const bool REGISTERED = [] {
    registerCommand({"bench", "[--window] [--levels N]",
                     "how light the game runs at 720x1280, as name-value lines, beside a bare window measured in the "
                     "same run (--window draws into a real window, under X; --levels sets the levels played for the "
                     "memory growth, 200 by default)",
                     bench});
    return true;
}();

} // namespace

} // namespace devtool
