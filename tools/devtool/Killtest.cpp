// Kills the game again and again at random moments and starts it again on the same data folder, as a phone that
// runs out of battery or a system that ends the app would. Each start must find every store as its last finished
// write left it, or as the write that the kill interrupted would have left it, and the game must show the level,
// best scores, gold, lives and boosters of its save. Between starts no store's file may be one file with its previous
// copy: a damage of the one would then take the other with it.
//
// The game runs in a child process that plays calmly: it opens levels on the map, plays them to their end and answers
// the dialogs. It tells its parent of every store write before it starts and once it is on disk; the parent keeps,
// for each store, the last finished write and the one under way, and SIGKILLs the child after a random spell.
//
// Now and then the parent also damages the save between two starts, in one of the shapes a broken or hostile disk
// leaves: nested far too deep, of the wrong shape, with figures no game reaches, too large, cut short. That start
// must find the save's previous copy, the write before the damaged one, show its progress and keep the damaged
// file beside it.

#include "AutoPlayer.h"
#include "CalmPlayer.h"
#include "DevCommand.h"
#include "StageParts.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "platform/core/Random.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/storage/NamedStore.h"
#include "ui/Map.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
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
#include <sstream>

namespace fs = std::filesystem;

namespace devtool {

namespace {

constexpr int DEFAULT_KILLS = 200;
constexpr int TITLE_FRAMES = 900;
constexpr int LAST_SEEDED_LEVEL = 40;
constexpr int MAX_START_GOLD = 500;
constexpr int MAX_LIVES = 5;
constexpr std::string_view SAVE_STORE = "as/no";
constexpr std::string_view STORE_EXTENSION = ".json";
/// How long a child plays before it is killed, in milliseconds of real time.
constexpr int SHORTEST_LIFE_MS = 5;
constexpr int LONGEST_LIFE_MS = 2500;
/// A start that does not get back to its title in this time counts as a game that no longer starts.
constexpr int START_TIMEOUT_MS = 120000;
/// Half an hour at once: a life comes back while the player waits.
constexpr double LIFE_WAIT_MS = 30.0 * 60 * 1000;
/// One start in this many, on a disk that can be written, finds its save damaged.
constexpr int DAMAGE_EVERY = 4;
constexpr std::size_t DAMAGE_DEPTH = 100000;
constexpr std::string_view DAMAGED_SUFFIX = ".damaged";
constexpr std::array<int, 4> SEEDED_BOOSTERS = {hd::ShopListItems::BOOST_PICK, hd::ShopListItems::BOOST_LOCUST,
                                                hd::ShopListItems::BOOST_CAT, hd::ShopListItems::BOOST_PLUS_1};

/// What a child says to its parent, one line each.
enum class Word : char {
    /// A store write is about to start: name and the hash of its text.
    Writing = 'W',
    /// That write is on disk.
    Written = 'S',
    /// At a start, before the game runs: a store and the hash of what it reads.
    Found = 'H',
    /// The game has started and shows its save; the parent may kill it from now on.
    Playing = 'K',
    /// A level played to its end.
    Played = 'L',
    /// The calm player could not finish a level: a fault of the play, not of the saves, told and left to the monkey.
    Stuck = 'G',
    /// The game quit or its save was seeded: start it again.
    Restart = 'R',
    Fault = 'X',
};

void say(int pipe, Word word, const std::string& text = {})
{
    const std::string line = std::string(1, static_cast<char>(word)) + ' ' + text + '\n';
    [[maybe_unused]] const ssize_t written = ::write(pipe, line.data(), line.size());
}

/// The text's FNV-1a hash, as hexadecimal.
std::string hashOf(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

struct Finding {
    std::string what;
};

/// The progress a save holds, as the game must show it after a start.
struct Progress {
    int level = 0;
    int coins = 0;
    int life = 0;
    std::map<int, int> best;
    std::map<int, int> boosters;
};

Progress progressOf(const hd::Json& save)
{
    using namespace hd::JsonRead;
    Progress progress;
    const hd::Json* user = find(save, "user");
    if (user == nullptr) {
        return progress;
    }
    progress.level = intAt(*user, "level");
    progress.coins = intAt(*user, "coins");
    progress.life = intAt(*user, "life");
    if (const hd::Json* levels = find(save, "levels"); levels != nullptr && levels->is_array()) {
        for (const hd::Json& entry : *levels) {
            int& best = progress.best[intAt(entry, "level_id")];
            best = std::max(best, intAt(entry, "score"));
        }
    }
    if (const hd::Json* boosters = find(save, "user_boosters"); boosters != nullptr && boosters->is_array()) {
        for (const hd::Json& entry : *boosters) {
            const int id = intAt(entry, "booster_id");
            if (std::find(SEEDED_BOOSTERS.begin(), SEEDED_BOOSTERS.end(), id) != SEEDED_BOOSTERS.end()) {
                progress.boosters[id] = intAt(entry, "count");
            }
        }
    }
    return progress;
}

/// Why the game does not show the progress of its save; empty when it does.
std::string compareWithGame(const Progress& saved)
{
    const hd::User& player = hd::Main::player();
    auto differs = [](const std::string& what, int shown, int stored) {
        return what + " is " + std::to_string(shown) + " in the game but " + std::to_string(stored) + " in its save";
    };
    if (player.level() != saved.level) {
        return differs("the level", player.level(), saved.level);
    }
    if (player.coins() != saved.coins) {
        return differs("the gold", player.coins(), saved.coins);
    }
    // Lives come back with time, so a start may show more than were saved, never fewer.
    if (player.life() < saved.life) {
        return differs("the lives", player.life(), saved.life);
    }
    for (const auto& [level, score] : saved.best) {
        int shown = 0;
        for (const hd::LevelRecord& record : hd::Userlevels::list) {
            if (record.level_id == level) {
                shown = std::max(shown, record.score.value_or(0));
            }
        }
        if (shown != score) {
            return differs("the best score of level " + std::to_string(level), shown, score);
        }
    }
    for (const auto& [id, count] : saved.boosters) {
        const int shown = hd::UserBoosters::getCountById(std::to_string(id));
        if (shown != count) {
            return differs("booster " + std::to_string(id), shown, count);
        }
    }
    return {};
}

/// The stores of the data folder, by name.
std::vector<std::string> storesIn(const fs::path& data)
{
    std::vector<std::string> names;
    std::error_code code;
    for (fs::recursive_directory_iterator it(data, code), end; !code && it != end; it.increment(code)) {
        const std::string file = fs::relative(it->path(), data).generic_string();
        if (it->is_regular_file() && file.size() > STORE_EXTENSION.size() && file.ends_with(STORE_EXTENSION)) {
            names.push_back(file.substr(0, file.size() - STORE_EXTENSION.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The first store whose file and previous copy are one file on the disk; empty when there is none.
std::string sharedWithPrevious(const fs::path& data)
{
    for (const std::string& name : storesIn(data)) {
        const fs::path file = data / (name + std::string(STORE_EXTENSION));
        std::error_code code;
        if (fs::equivalent(file, file.string() + ".bak", code)) {
            return name;
        }
    }
    return {};
}

/// A player who goes on with the game: it opens a level on the map, plays it to its end, answers the dialogs and
/// waits for a life when it has none.
class KillPlayer : public CalmPlayer {
public:
    KillPlayer(pf::Runtime& runtime, int pipe, std::uint64_t seed) : CalmPlayer(runtime), _pipe(pipe), _chance(seed) {}

    /// Plays until the game quits.
    void play();

private:
    bool openLevel();
    static bool dialogOnScreen();

    int _pipe;
    std::mt19937_64 _chance;
    int _quiet = 0;
};

bool KillPlayer::dialogOnScreen()
{
    const pf::Ref<hd::Dialog> shown = hd::Dialog::current();
    const pf::Ref<hd::Dialog> popup = hd::Dialog::popup();
    return (shown && shown->onScreen()) || (popup && popup->visible());
}

bool KillPlayer::openLevel()
{
    if (hd::Display::getInstance().screen() != hd::Display::MAP_SCREEN || !hd::Map::exists()) {
        return false;
    }
    const pf::Ref<hd::Map>& map = hd::Map::getInstance();
    if (!map->isInited() || map->easing() || hd::LevelLoadingPanel::onScreen || !hd::Dialog::queue().empty() ||
        dialogOnScreen() || hd::HelperQX::onScreen) {
        return false;
    }
    const hd::User& player = hd::Main::player();
    if (player.life() <= 0) {
        _runtime.runFrame(LIFE_WAIT_MS);
        return true;
    }
    auto backs = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(findShown(*_runtime.stage(), "lvlBacks"));
    if (!backs) {
        return false;
    }
    // Mostly the newest level; now and then one of the few before, for a better score.
    const int newest = player.level();
    const int level = std::max(1, newest - std::uniform_int_distribution<int>(0, 3)(_chance) / 2);
    for (const int candidate : {level, newest}) {
        pf::Ref<pf::DisplayObject> button = backs->getChildByName(std::to_string(candidate));
        if (button && seen(*button) && tapPart(*button)) {
            return true;
        }
    }
    return false;
}

void KillPlayer::play()
{
    while (!_runtime.exitRequested()) {
        std::string fault;
        const auto& session = hd::Display::getInstance().game();
        const bool inLevel = hd::Display::getInstance().screen() == hd::Display::GAME_SCREEN && session &&
                             !session->destroyed() && session->typeEndGame() < 0;
        if (answerDialog(fault)) {
            if (!fault.empty()) {
                throw Finding{fault};
            }
        } else if (inLevel && session->openToMoves() && !hd::HelperQX::onScreen && !dialogOnScreen() &&
                   !hd::LevelLoadingPanel::onScreen && ++_quiet > READING_FRAMES) {
            _quiet = 0;
            AutoPlayer player(_runtime, _chance());
            player.setReportsToGame(true);
            const PlayOutcome outcome = player.playOpenLevel(session->level());
            if (!outcome.fault.empty()) {
                say(_pipe, Word::Stuck, "level " + std::to_string(outcome.level) + ": " + outcome.fault);
                continue;
            }
            say(_pipe, Word::Played, std::to_string(outcome.level) + (outcome.won ? " won" : " lost"));
        } else if (!openLevel() && !followMapTutorial() && !onTitle()) {
            advance();
        }
        if (!inLevel || dialogOnScreen()) {
            _quiet = 0;
        }
    }
}

void seedSave(std::mt19937_64& chance)
{
    auto random = [&chance](int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance); };
    hd::Json& save = hd::Connection::load();
    const int level = random(1, LAST_SEEDED_LEVEL);
    hd::Json& user = save["user"];
    user["level"] = level;
    user["life"] = random(1, MAX_LIVES);
    user["coins"] = random(0, MAX_START_GOLD);
    hd::Json won = hd::Json::array();
    for (int before = 1; before < level; ++before) {
        won.push_back({{"level_id", before}, {"score", random(100, 300)}});
    }
    save["levels"] = won;
    for (hd::Json& entry : save["user_boosters"]) {
        const int id = entry.value("booster_id", 0);
        if (std::find(SEEDED_BOOSTERS.begin(), SEEDED_BOOSTERS.end(), id) != SEEDED_BOOSTERS.end()) {
            entry["count"] = random(0, 3);
        }
    }
    hd::Connection::save(save);
}

/// The child: one start of the game on the data folder.
[[noreturn]] void runChild(int pipe, const fs::path& data, std::uint64_t seed, bool fresh)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        pf::Runtime::Options options;
        options.installFolder = HD_INSTALL_FOLDER;
        options.dataFolder = data.string();
        pf::Runtime& runtime = pf::Runtime::startHeadless(options);
        pf::NamedStore::watchWrites([pipe](const pf::NamedStore& store, const std::string& text, bool written) {
            say(pipe, written ? Word::Written : Word::Writing, store.name() + ' ' + hashOf(text));
        });
        // What the stores hold as the game finds them, before it runs and changes anything.
        for (const std::string& name : storesIn(data)) {
            if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name)) {
                say(pipe, Word::Found, name + ' ' + hashOf(store->content().dump()));
            }
        }
        const pf::Ref<pf::NamedStore> saveStore = pf::NamedStore::open(SAVE_STORE);
        const Progress saved = progressOf(saveStore->content());

        std::mt19937_64 chance(seed);
        hd::AppLinks::forgetGame();
        pf::Random::rules().setSeed(seed);
        hd::Main::start(runtime);
        for (int frame = 0; frame < TITLE_FRAMES; ++frame) {
            if (hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient()) {
                break;
            }
            runtime.advanceFrames(1);
        }
        if (hd::Main::instance() == nullptr || !hd::Main::instance()->titleBuilt()) {
            throw Finding{"the title did not come up"};
        }
        if (fresh) {
            seedSave(chance);
            say(pipe, Word::Restart);
            ::close(pipe);
            std::_Exit(0);
        }
        if (std::string wrong = compareWithGame(saved); !wrong.empty()) {
            throw Finding{wrong};
        }
        say(pipe, Word::Playing);
        KillPlayer(runtime, pipe, chance()).play();
        say(pipe, Word::Restart);
    } catch (const Finding& finding) {
        say(pipe, Word::Fault, finding.what);
    } catch (const std::exception& error) {
        say(pipe, Word::Fault, std::string("an exception escaped: ") + error.what());
    }
    ::close(pipe);
    std::_Exit(0);
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The save's text with one field of its player replaced by raw JSON text.
std::string withPlayerField(const std::string& save, const std::string& key, const std::string& raw)
{
    hd::Json document = hd::Json::parse(save, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document["user"].is_object()) {
        return save;
    }
    document["user"][key] = "@@";
    std::string text = document.dump();
    const std::string placeholder = "\"@@\"";
    text.replace(text.find(placeholder), placeholder.size(), raw);
    return text;
}

/// The save's text damaged in the shape of that number; what the shape is.
std::string damaged(const std::string& save, int shape, std::string& text)
{
    switch (shape) {
    case 0: {
        text = save;
        const std::size_t end = text.rfind('}');
        text.insert(end == std::string::npos ? text.size() : end,
                    ",\"deep\":" + std::string(DAMAGE_DEPTH, '[') + std::string(DAMAGE_DEPTH, ']'));
        return "a key nested 100000 deep";
    }
    case 1:
        text = "{}";
        return "an empty object";
    case 2:
        text = R"({"user":null})";
        return "a null player";
    case 3:
        text = R"({"user":"hello"})";
        return "a player that is text";
    case 4:
        text = withPlayerField(save, "level", "0");
        return "level 0";
    case 5:
        text = withPlayerField(save, "level", "-3");
        return "level -3";
    case 6:
        text = withPlayerField(save, "level", "\"abc\"");
        return "level abc";
    case 7:
        text = withPlayerField(save, "coins", "-500");
        return "gold -500";
    case 8:
        text = withPlayerField(save, "life", "1e308");
        return "lives 1e308";
    case 9:
        text = save + std::string(pf::NamedStore::MAX_BYTES, ' ');
        return "larger than a store may be";
    default:
        text = save.substr(0, save.size() / 2);
        return "cut short";
    }
}

constexpr int DAMAGE_SHAPES = 11;

/// What the parent knows of one store: the hash of its last finished write and of the one under way.
struct StoreWrites {
    std::optional<std::string> finished;
    std::optional<std::string> underWay;
};

/// The disk under the data folder once the save is seeded.
enum class Disk { Good, Full, ReadOnly };

struct Options {
    int kills = DEFAULT_KILLS;
    std::uint64_t seed = 1;
    Disk disk = Disk::Good;
};

/// Exit code of a run whose disk this machine cannot make; the test runner counts it as skipped.
constexpr int CANNOT_MAKE_DISK = 77;
/// The data folder's own small disk for a run on a full one.
constexpr std::string_view FULL_DISK_SIZE = "size=4m";

/// Makes the data folder a disk of its own, in a mount table private to this process and its children, so that the
/// disk goes with them. False when this machine does not let it.
bool diskOfItsOwn(const fs::path& data, Disk disk)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    if (disk == Disk::Full) {
        return ::mount("tmpfs", data.c_str(), "tmpfs", 0, std::string(FULL_DISK_SIZE).c_str()) == 0;
    }
    return ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

/// Takes the rest of the disk away: fills it, or mounts it again read-only.
bool breakDisk(const fs::path& data, Disk disk)
{
    if (disk == Disk::ReadOnly) {
        return ::mount(nullptr, data.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const fs::path filler = data / "filler";
    std::FILE* file = std::fopen(filler.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    static const std::string block(4096, '\0');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
    return true;
}

/// The parent's side of the run.
class KillRun {
public:
    KillRun(const Options& options, fs::path data) : _options(options), _data(std::move(data)), _chance(options.seed) {}

    /// 0 when every start found what the kills left; else the fault is printed.
    int run();

private:
    /// One start of the game; false with the fault set when it went wrong.
    bool start();
    void hear(const std::string& line);
    /// Reads what the child says until the deadline (none: until it ends), or until it plays when asked to; true
    /// when it ended.
    bool listen(std::optional<std::chrono::steady_clock::time_point> deadline, bool untilPlaying = false);

    Options _options;
    fs::path _data;
    std::mt19937_64 _chance;
    std::map<std::string, StoreWrites> _stores;
    std::map<std::string, bool> _found;
    pid_t _pid = -1;
    int _pipe = -1;
    std::string _pending;
    bool _playing = false;
    std::optional<Word> _last;
    std::string _lastText;
    std::string _fault;
    int _starts = 0;
    int _kills = 0;
    int _killsInWrite = 0;
    int _writes = 0;
    int _played = 0;
    int _finishedByKilled = 0;
    int _stuck = 0;
    std::string _firstStuck;
    int _attempts = 0;
    int _attemptsBefore = 0;
    int _writesBefore = 0;
    int _damaged = 0;
    std::map<std::string, int> _shapes;

    /// Damages the save before a start when its previous copy holds a finished write; false with the fault set when
    /// the damage could not be made.
    bool damageSave();
};

void KillRun::hear(const std::string& line)
{
    if (line.size() < 2 || !_fault.empty()) {
        return;
    }
    const Word word = static_cast<Word>(line[0]);
    std::istringstream fields(line.substr(2));
    std::string name;
    std::string hash;
    switch (word) {
    case Word::Writing:
        fields >> name >> hash;
        ++_attempts;
        _stores[name].underWay = hash;
        break;
    case Word::Written:
        fields >> name >> hash;
        _stores[name].finished = hash;
        _stores[name].underWay.reset();
        ++_writes;
        break;
    case Word::Found: {
        fields >> name >> hash;
        _found[name] = true;
        StoreWrites& writes = _stores[name];
        if (writes.finished == hash) {
            break;
        }
        if (writes.underWay == hash) {
            // The kill came after the file was in place but before the game could tell.
            writes.finished = hash;
            ++_finishedByKilled;
            break;
        }
        _fault = "store " + name + " holds neither its last finished write nor the one the kill interrupted";
        break;
    }
    case Word::Playing:
        for (auto& [store, writes] : _stores) {
            if (writes.finished && !_found.count(store)) {
                _fault = "store " + store + " is gone";
            }
            writes.underWay.reset();
        }
        _playing = true;
        break;
    case Word::Played:
        ++_played;
        break;
    case Word::Stuck:
        if (_stuck++ == 0) {
            std::getline(fields >> std::ws, _firstStuck);
        }
        break;
    case Word::Restart:
    case Word::Fault:
        _last = word;
        std::getline(fields, _lastText);
        break;
    }
}

bool KillRun::listen(std::optional<std::chrono::steady_clock::time_point> deadline, bool untilPlaying)
{
    for (;;) {
        int wait = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            wait = static_cast<int>(left.count());
        }
        pollfd watch{_pipe, POLLIN, 0};
        const int ready = ::poll(&watch, 1, wait);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = ::read(_pipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        _pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
            hear(_pending.substr(0, end));
            _pending.erase(0, end + 1);
        }
        if (!_fault.empty()) {
            return false;
        }
        if (_playing && untilPlaying) {
            return false;
        }
    }
}

bool KillRun::damageSave()
{
    const fs::path save = _data / (std::string(SAVE_STORE) + std::string(STORE_EXTENSION));
    const fs::path backup = save.string() + ".bak";
    std::error_code code;
    if (!fs::is_regular_file(save, code) || !fs::is_regular_file(backup, code)) {
        return true;
    }
    const std::string previous = fileText(backup);
    StoreWrites& writes = _stores[std::string(SAVE_STORE)];
    // The kill may have come while the save was written: the main file then holds that write or the one before.
    std::string text;
    const int shape = std::uniform_int_distribution<int>(0, DAMAGE_SHAPES - 1)(_chance);
    const std::string what = damaged(fileText(save), shape, text);
    std::ofstream out(save, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        _fault = "the save could not be damaged";
        return false;
    }
    // The start must find the previous copy, whatever the damaged file held.
    writes.finished = hashOf(previous);
    writes.underWay.reset();
    ++_damaged;
    ++_shapes[what];
    return true;
}

bool KillRun::start()
{
    int ends[2];
    if (::pipe(ends) != 0) {
        _fault = "no pipe for the child";
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        _fault = "the child could not be started";
        return false;
    }
    const std::uint64_t seed = _options.seed * 1000003ull + static_cast<std::uint64_t>(_starts);
    if (pid == 0) {
        ::close(ends[0]);
        runChild(ends[1], _data, seed, _starts == 0);
    }
    ::close(ends[1]);
    _pid = pid;
    _pipe = ends[0];
    _pending.clear();
    _found.clear();
    _playing = false;
    _last.reset();
    _lastText.clear();
    ++_starts;

    // Up to its title, and its check of what it found, the child runs untouched.
    const auto startBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
    bool ended = listen(startBy, true);
    bool killed = false;
    if (!ended && _fault.empty() && _playing) {
        const int life = std::uniform_int_distribution<int>(SHORTEST_LIFE_MS, LONGEST_LIFE_MS)(_chance);
        ended = listen(std::chrono::steady_clock::now() + std::chrono::milliseconds(life));
        if (!ended && _fault.empty()) {
            ::kill(_pid, SIGKILL);
            killed = true;
        }
    } else if (!ended && _fault.empty()) {
        _fault = "the game did not get to its title and its save in " + std::to_string(START_TIMEOUT_MS / 1000) + " s";
    }
    if (!ended) {
        ::kill(_pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(_pid, &status, 0);
    // What the child said before it died is still in the pipe.
    listen(std::nullopt);
    ::close(_pipe);
    _pipe = -1;
    _pid = -1;
    if (!_fault.empty()) {
        return false;
    }
    if (killed) {
        ++_kills;
        const bool inWrite = std::any_of(_stores.begin(), _stores.end(),
                                         [](const auto& store) { return store.second.underWay.has_value(); });
        _killsInWrite += inWrite ? 1 : 0;
        return true;
    }
    if (WIFSIGNALED(status)) {
        _fault = "the game crashed (" + std::string(strsignal(WTERMSIG(status))) + ")";
    } else if (!_last) {
        _fault = "the game ended without a word";
    } else if (*_last == Word::Fault) {
        _fault = _lastText;
    }
    return _fault.empty();
}

int KillRun::run()
{
    while (_kills < _options.kills) {
        if (_starts == 1 && _options.disk != Disk::Good) {
            if (!breakDisk(_data, _options.disk)) {
                std::printf("killtest: the disk could not be filled or made read-only\n");
                return 1;
            }
            _writesBefore = _writes;
            _attemptsBefore = _attempts;
        }
        if (const std::string shared = sharedWithPrevious(_data); !shared.empty()) {
            std::printf("killtest: seed %llu, start %d, after %d kills: store %s and its previous copy are one file\n",
                        static_cast<unsigned long long>(_options.seed), _starts + 1, _kills, shared.c_str());
            return 1;
        }
        const bool damage = _options.disk == Disk::Good && _starts > 1 &&
                            std::uniform_int_distribution<int>(1, DAMAGE_EVERY)(_chance) == 1;
        const fs::path kept =
            _data / (std::string(SAVE_STORE) + std::string(STORE_EXTENSION) + std::string(DAMAGED_SUFFIX));
        std::error_code ignored;
        fs::remove(kept, ignored);
        const int damagedBefore = _damaged;
        if (damage && !damageSave()) {
            std::printf("killtest: seed %llu, start %d: %s\n", static_cast<unsigned long long>(_options.seed),
                        _starts + 1, _fault.c_str());
            return 1;
        }
        const bool started = start();
        if (started && _damaged > damagedBefore && !fs::exists(kept)) {
            _fault = "the damaged save was not kept beside its store";
        }
        if (!started || !_fault.empty()) {
            std::fprintf(stderr, "\n");
            std::printf("killtest: seed %llu, start %d, after %d kills: %s\n",
                        static_cast<unsigned long long>(_options.seed), _starts, _kills, _fault.c_str());
            return 1;
        }
        std::fprintf(stderr, "\rkilltest: %d of %d kills", _kills, _options.kills);
    }
    std::fprintf(stderr, "\n");
    std::printf("killtest: seed %llu, %d kills in %d starts (%d during a store write, %d with that write already on "
                "disk), %d store writes, %d levels played; every start found all it had saved\n",
                static_cast<unsigned long long>(_options.seed), _kills, _starts, _killsInWrite, _finishedByKilled,
                _writes, _played);
    if (_damaged > 0) {
        std::string shapes;
        for (const auto& [what, count] : _shapes) {
            shapes += (shapes.empty() ? "" : ", ") + what + " " + std::to_string(count);
        }
        std::printf("killtest: %d starts found their save damaged (%s) and went on from its previous copy\n", _damaged,
                    shapes.c_str());
    }
    if (_options.disk != Disk::Good) {
        const int went = _writes - _writesBefore;
        const int refused = _attempts - _attemptsBefore - went;
        std::printf("killtest: on the %s disk %d store writes did not go through and %d did\n",
                    _options.disk == Disk::Full ? "full" : "read-only", refused, went);
        if (refused == 0) {
            std::printf("killtest: the game wrote nothing that the disk could refuse\n");
            return 1;
        }
    }
    if (_stuck > 0) {
        std::printf("killtest: the calm player could not finish %d plays, the first at %s\n", _stuck,
                    _firstStuck.c_str());
    }
    return 0;
}

int killtest(const std::vector<std::string>& arguments)
{
    Options options;
    bool good = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (arguments[i] == "--kills" && hasValue) {
            options.kills = std::atoi(arguments[++i].c_str());
        } else if (arguments[i] == "--seed" && hasValue) {
            options.seed = std::strtoull(arguments[++i].c_str(), nullptr, 10);
        } else if (arguments[i] == "--disk" && hasValue) {
            const std::string& disk = arguments[++i];
            options.disk = disk == "full" ? Disk::Full : disk == "read-only" ? Disk::ReadOnly : Disk::Good;
            good = disk == "full" || disk == "read-only" || disk == "good";
        } else {
            good = false;
        }
    }
    if (!good || options.kills <= 0) {
        std::fprintf(stderr, "killtest [--kills N] [--seed S] [--disk good|full|read-only]\n");
        return 2;
    }
    const fs::path data = fs::temp_directory_path() / ("harrowdell-killtest-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data);
    if (options.disk != Disk::Good && !diskOfItsOwn(data, options.disk)) {
        std::printf("killtest: this machine does not let the data folder have a disk of its own\n");
        fs::remove_all(data, ignored);
        return CANNOT_MAKE_DISK;
    }
    const int result = KillRun(options, data).run();
    if (options.disk != Disk::Good) {
        ::umount2(data.c_str(), MNT_DETACH);
    }
    if (result == 0) {
        fs::remove_all(data, ignored);
    } else {
        std::printf("killtest: the data folder stays in %s\n", data.c_str());
    }
    return result;
}

const bool registered = [] {
    registerCommand({"killtest", "[--kills N] [--seed S] [--disk good|full|read-only]",
                     "kills the playing game at random moments and starts it again on the same data folder, failing "
                     "when a start finds a store other than its last write left it, or shows other progress than "
                     "its save; with --disk, the data folder's disk is full or read-only once the save is seeded",
                     killtest});
    return true;
}();

} // namespace

} // namespace devtool
