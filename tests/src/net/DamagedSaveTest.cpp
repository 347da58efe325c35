// A save damaged on the device, in each shape a hostile tester left it: the game must start with the progress of
// the last good copy, keep the damaged file for a report, say so once and never let the damage reach the backup.

#include "NetFixture.h"

#include "net/PhotoSO.h"
#include "tests/support/LogCapture.h"
#include "utils/SharedManager.h"

#include "platform/storage/AtomicFile.h"

#include <sys/stat.h>

namespace {

constexpr int SAVED_LEVEL = 17;
constexpr int SAVED_GOLD = 321;
// Deep enough that a parser or destructor recursing once per level could run out of stack.
constexpr std::size_t DEEP = 100000;

// Balanced brackets, so the text is well-formed JSON and only its depth is at fault: a depth of 3
// gives [[[]]].
std::string nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

/// A real save at level 17 with 321 gold, as the game writes it.
Json goodSave()
{
    Json save = Connection::createNewSave();
    save["user"]["level"] = SAVED_LEVEL;
    save["user"]["coins"] = SAVED_GOLD;
    save["user"]["life"] = 3;
    // The refill clock started at the test's start, so that no life comes back while it runs.
    save["user"]["life_time"] = 1'750'000'000;
    save["levels"] = Json::array({Json{{"level_id", 16}, {"score", 900}}});
    return save;
}

/// The good save with one field of its player replaced by raw JSON text.
std::string withPlayerField(const std::string& key, const std::string& raw)
{
    Json save = goodSave();
    // The raw text goes in after the dump because a value stored in the object would be written in
    // the library's own form, and 1e308 or a deliberate wrong type should reach the file as
    // spelled. The marker must occur in the dump, otherwise replace throws.
    save["user"][key] = "@@";
    std::string text = save.dump();
    const std::string placeholder = "\"@@\"";
    text.replace(text.find(placeholder), placeholder.size(), raw);
    return text;
}

// One way to spoil the save: a label for failure messages and the action that puts the damage in
// the file's place.
struct Damage {
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;
};

// Makes an action that overwrites the file with fixed content. The lambda owns the string, since
// it runs long after this function has returned.
std::function<void(const std::filesystem::path&)> text(std::string content)
{
    return [content = std::move(content)](const std::filesystem::path& file) {
        ASSERT_TRUE(pf::AtomicFile::write(file, content, {}));
    };
}

// The lookup comes first because indexing a const JSON object with a missing key is undefined.
// Without a player the figure is read from a null value instead.
int playerFigure(const Json& save, const char* key)
{
    return JsonRead::intAt(JsonRead::find(save, "user") ? save["user"] : Json(), key);
}

} // namespace

using DamagedSave = NetTest;

TEST_F(DamagedSave, StartsFromTheLastGoodCopyKeepsTheDamagedFileAndNeverSpoilsTheBackup)
{
    std::string deep = goodSave().dump();
    // Inserted before the closing brace, so the save stays one well-formed object with an extra
    // key.
    deep.insert(deep.size() - 1, ",\"deep\":" + nested(DEEP));
    std::string large = goodSave().dump();
    // Trailing spaces are valid JSON, so only the size speaks against this file.
    large.append(pf::NamedStore::MAX_BYTES, ' ');
    // The damage ranges from bad figures in a readable save to things that are no regular file.
    // The boosters case carries level 2, so accepting it would show as 2 instead of 17. Opening a
    // pipe that has no writer normally blocks, so a plain read there would hang instead of
    // failing.
    const Damage damages[] = {
        {"a key nested 100000 deep", text(deep)},
        {"an empty object", text("{}")},
        {"a null player", text(R"({"user":null})")},
        {"a player that is text", text(R"({"user":"hello"})")},
        {"level 0", text(withPlayerField("level", "0"))},
        {"level -3", text(withPlayerField("level", "-3"))},
        {"level abc", text(withPlayerField("level", "\"abc\""))},
        {"gold -500", text(withPlayerField("coins", "-500"))},
        {"lives 1e308", text(withPlayerField("life", "1e308"))},
        {"boosters that are no list", text(R"({"user":{"level":2},"user_boosters":7})")},
        {"more than a store may hold", text(large)},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }},
        {"a pipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"truncated", text(goodSave().dump().substr(0, 40))},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        pf::NamedStore::closeAll();
        // Opened only to learn the path, then closed again, so that no open store holds old
        // content while the file is replaced underneath.
        const std::filesystem::path file = pf::NamedStore::open("as/no")->path();
        pf::NamedStore::closeAll();
        const std::filesystem::path backup = file.string() + ".bak";
        const std::filesystem::path kept = file.string() + ".damaged";
        // The previous case may have left a folder here, which a plain remove would refuse if it
        // were not empty.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(kept);
        // The backup is written anew for each case, because the saves at the end of the previous
        // one have changed it.
        ASSERT_TRUE(pf::AtomicFile::write(backup, goodSave().dump(), {}));
        damage.make(file);

        Log::getInstance();
        hd::test::LogCapture log;
        // Together with the frames that follow, this stands for a start of the game that has to
        // read the save from disk.
        Connection::clearUserData({});
        runFrames(30);
        EXPECT_EQ(User::player().level(), SAVED_LEVEL);
        EXPECT_EQ(User::player().coins(), SAVED_GOLD);
        EXPECT_TRUE(std::filesystem::exists(kept));
        // The lines are counted, not just searched, because a second report of the same damage is
        // a failure too.
        int told = 0;
        for (const std::string& line : log.lines()) {
            told += line.find("Store as/no is damaged") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1);

        // Play goes on and saves twice: the backup then holds a good save, never the damaged file.
        Json& local = save();
        // The two saves carry different gold, 322 and 323, so the file and its backup can be told
        // apart.
        local["user"]["coins"] = SAVED_GOLD + 1;
        Connection::save(local);
        local["user"]["coins"] = SAVED_GOLD + 2;
        Connection::save(local);
        const std::optional<std::string> kept_backup = pf::AtomicFile::read(backup);
        ASSERT_TRUE(kept_backup);
        const Json previous = JsonRead::parse(*kept_backup);
        EXPECT_EQ(playerFigure(previous, "level"), SAVED_LEVEL);
        // The backup may hold either earlier good state, so the check sets a lower bound rather
        // than an exact figure.
        EXPECT_GE(playerFigure(previous, "coins"), SAVED_GOLD);

        // Closing the stores forces the next read to come from the file, which must hold the
        // second save with 323 gold.
        pf::NamedStore::closeAll();
        EXPECT_EQ(JsonRead::intAt(user(), "level"), SAVED_LEVEL);
        EXPECT_EQ(JsonRead::intAt(user(), "coins"), SAVED_GOLD + 2);
        std::filesystem::remove_all(kept);
    }
}

TEST_F(DamagedSave, AStoreNestedTooDeepOpensWithoutCrashingAndIsWrittenAgain)
{
    // The player's picture and the settings store, each nested far too deep with no previous copy.
    for (const std::string_view name : {std::string_view("as/photoSO"), SharedManager::STORE_NAME}) {
        SCOPED_TRACE(std::string(name));
        pf::NamedStore::closeAll();
        const std::filesystem::path file = pf::NamedStore::open(name)->path();
        pf::NamedStore::closeAll();
        ASSERT_TRUE(pf::AtomicFile::write(file, "{\"photo\":" + nested(DEEP) + "}", {}));
        // The game's log takes the platform's lines once it is made; made first, it leaves them to the capture.
        Log::getInstance();
        hd::test::LogCapture log;
        EXPECT_FALSE(PhotoSO::getPhoto());
        // On the second pass this also shows that the damage replaced the stored value: the first
        // pass had set the sound to "no".
        EXPECT_FALSE(SharedManager::getSetting("sound"));
        SharedManager::setSetting("sound", std::string("no"));
        // Writing to the picture's store after the failed read shows that a damaged store can be
        // used again.
        Connection::save(Json{{"photo", nullptr}}, "photoSO");
        EXPECT_TRUE(log.contains("is damaged (nested deeper than"));
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
        pf::NamedStore::closeAll();
        // Reopened from disk, the store must hold a proper object, so the nested text is gone from
        // the file.
        EXPECT_TRUE(pf::NamedStore::open(name)->content().is_object());
    }
    pf::NamedStore::closeAll();
    // Read after a final close, so the value comes from the file written once the damage had been
    // set aside.
    EXPECT_EQ(std::get<std::string>(*SharedManager::getSetting("sound")), "no");
}

TEST_F(DamagedSave, WithoutAGoodCopyFiguresOutOfBoundsAreClampedAndWrittenBackClamped)
{
    // Sets the upper bound for the level case of 95, which is read as 90.
    RecordLinks::maxLevelAvailable = 90;
    struct Case {
        const char* key;
        const char* raw;
        int read;
    };
    // Levels stay from 1 to 90 and a text counts as the lowest level; gold stops at 0, also for
    // null; lives stay from 0 to 5; the maximum of lives is at least 1.
    const Case cases[] = {
        {"level", "0", 1},    {"level", "-3", 1},   {"level", "\"abc\"", 1}, {"level", "95", 90},  {"coins", "-500", 0},
        {"coins", "null", 0}, {"life", "1e308", 5}, {"life", "-2", 0},       {"max_life", "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.raw);
        pf::NamedStore::closeAll();
        const std::filesystem::path file = pf::NamedStore::open("as/no")->path();
        pf::NamedStore::closeAll();
        // With the backup gone there is nothing to fall back on, so the start has to repair the
        // figures it finds.
        std::filesystem::remove(file.string() + ".bak");
        ASSERT_TRUE(pf::AtomicFile::write(file, withPlayerField(c.key, c.raw), {}));

        Connection::clearUserData({});
        runFrames(30);
        // A case on current lives has no check in memory here; it is covered by the figure read
        // from the file below.
        if (std::string_view(c.key) == "level") {
            EXPECT_EQ(User::player().level(), c.read);
        } else if (std::string_view(c.key) == "coins") {
            EXPECT_EQ(User::player().coins(), c.read);
        } else if (std::string_view(c.key) == "max_life") {
            EXPECT_EQ(User::player().max_life, c.read);
        }
        // The rest of the progress stays, and the file now holds the clamped figure.
        pf::NamedStore::closeAll();
        // An unreadable file becomes empty text, so it fails in the comparisons below and not by
        // reading an empty optional.
        const Json written = JsonRead::parse(pf::AtomicFile::read(file).value_or(""));
        EXPECT_EQ(playerFigure(written, c.key), c.read);
        for (const char* kept : {"level", "coins"}) {
            // The figure under test is skipped, as it was damaged on purpose; the other has to
            // keep its value from the good save.
            if (std::string_view(kept) != c.key) {
                EXPECT_EQ(playerFigure(written, kept), std::string_view(kept) == "level" ? SAVED_LEVEL : SAVED_GOLD);
            }
        }
    }
    // The bound is static and would otherwise carry over into later tests.
    RecordLinks::maxLevelAvailable = 0;
}

TEST_F(DamagedSave, FiguresOutOfBoundsInAServerReplyReachTheFileClampedSoTheNextStartFindsItGood)
{
    // Every text written to the save, read back as the next start would read it.
    std::vector<std::string> written;
    // The watcher holds a reference to the local list, so it has to be removed before the test
    // ends. Only completed writes of the player's save are kept.
    pf::NamedStore::watchWrites([&written](const pf::NamedStore& store, const std::string& text, bool done) {
        if (done && store.name() == "as/no") {
            written.push_back(text);
        }
    });
    const std::filesystem::path copy = pf::NamedStore::open("as/no")->path().parent_path() / "copy.json";
    struct Case {
        const char* key;
        Json value;
    };
    // Gold comes as a negative number, as text and as 1e12, which is beyond a 32-bit int; lives
    // come far above and below their range.
    const Case cases[] = {
        {"coins", -500}, {"coins", "-500"}, {"coins", 1e12}, {"life", 1e308}, {"life", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        // Good figures are put back before each case, because the previous reply has changed them.
        user()["level"] = SAVED_LEVEL;
        user()["coins"] = SAVED_GOLD;
        // Drops whatever was written while the figures were being set, so only writes caused by
        // the reply are judged.
        written.clear();
        Connection::parseResponse(Json{{"user", {{c.key, c.value}}}}.dump());
        // Gives the save a few frames to be written; the check below would otherwise see an empty
        // list and prove nothing.
        runFrames(4);
        EXPECT_FALSE(written.empty()) << "the reply was not saved";
        for (const std::string& text : written) {
            std::filesystem::remove(copy.string() + ".damaged");
            ASSERT_TRUE(pf::AtomicFile::write(copy, text, {}));
            // Opening a store on the copy applies the store's own judgement to the text: a
            // rejected one would be set aside as a .damaged file, whose absence is checked next.
            // The real save is not disturbed.
            const pf::Ref<pf::NamedStore> read = pf::make<pf::NamedStore>("as/no", copy);
            EXPECT_FALSE(std::filesystem::exists(copy.string() + ".damaged")) << text.substr(0, 200);
            EXPECT_EQ(playerFigure(read->content(), "level"), SAVED_LEVEL);
        }
    }
    // Removed while the list it writes to still exists.
    pf::NamedStore::watchWrites({});
}
