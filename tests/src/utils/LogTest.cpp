/*
 * Checks the game log in its two places: a tail kept in memory, limited by characters, and a file
 * in the data folder that startup moves aside for the next run. Values are joined into a line that
 * goes to both, though some lines reach the file alone. There is one instance, made by
 * getInstance; resetForTests drops the state, and tests use it as the border between two runs.
 * Tests that need a file make a temporary data folder first and then call processCrashLog, which
 * opens it.
 */
#include "utils/Log.h"

#include "platform/core/Clock.h"
#include "platform/core/Diagnostics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

using hd::Log;

namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override { Log::resetForTests(); }
    void TearDown() override { Log::resetForTests(); }

    // An absent file reads as "<missing>", so it cannot be mistaken for an empty one.
    static std::string readData(std::string_view name) { return pf::Files::readData(name).value_or("<missing>"); }

    static std::size_t codePoints(const std::string& text)
    {
        std::size_t count = 0;
        for (unsigned char byte : text) {
            // Every byte of a UTF-8 character after the first has the form 10xxxxxx, so counting
            // the others counts characters: "Ж" is 0xD0 0x96 and adds 1.
            count += (byte & 0xC0) != 0x80 ? 1 : 0;
        }
        return count;
    }
};

// Shows that a type with its own toString can be passed to the log like a number or a text.
struct Cell {
    std::string toString() const { return "{x:3,y:5}"; }
};

} // namespace

// A blank goes between values whatever they contain, so "a " and "b" give two blanks. 2.0 is
// written as 2, and an empty optional adds no text but keeps its blank, which leaves one at the
// end of the N line.
TEST_F(LogTest, LinesJoinTheirValuesWithBlanksAfterTheLevelLetter)
{
    Log::add("Load language", "ru");
    Log::w("[Log] Sending report...");
    Log::e("a ", "b");
    Log::i(42, 2.5, 2.0, -7, true);
    Log::n(Cell{}, std::optional<int>{});
    Log::add(std::string("plain"), 'x');
    EXPECT_EQ(Log::getInstance().getLog(), "Load language ru\n"
                                           "W [Log] Sending report...\n"
                                           "E a  b\n"
                                           "I 42 2.5 2 -7 true\n"
                                           "N {x:3,y:5} \n"
                                           "plain x\n");
}

TEST_F(LogTest, ValuesThatStandForNothingShowAsNullInTextsAndAsNothingInLines)
{
    EXPECT_EQ(hd::textOf(nullptr), "null");
    EXPECT_EQ(hd::textOf(std::optional<int>{}), "null");
    EXPECT_EQ(hd::textOf(std::optional<int>{7}), "7");
    EXPECT_EQ(hd::textOf(static_cast<const char*>(nullptr)), "null");
    // The two values that stand for nothing still get their separators, hence the three blanks
    // between 7 and "left".
    Log::add("moves", std::optional<int>{7}, std::optional<int>{}, nullptr, "left");
    EXPECT_EQ(Log::getInstance().getLog(), "moves 7   left\n");
}

TEST_F(LogTest, LineWithoutAFirstValueReachesTheFileButNotTheTail)
{
    hd::test::TempDataFolder folder;
    Log::processCrashLog();
    // processCrashLog has already written to the tail, so its content is taken as the starting
    // point.
    const std::string tail = Log::getInstance().getLog();
    Log::add();
    Log::add(nullptr, "after null");
    Log::add("kept");
    EXPECT_EQ(Log::getInstance().getLog(), tail + "kept\n");
    const std::string file = readData(Log::FILE_NAME);
    // The first line break ends the line before, and the second is the whole line of the call
    // without values. The null adds no text, so only its blank precedes "after null".
    EXPECT_NE(file.find("\n\n after null\nkept\n"), std::string::npos) << file;
}

TEST_F(LogTest, TailKeepsTheLastCharactersNotBytes)
{
    const std::string cyrillic = "Журнал игры: строки!"; // 20 characters, 36 bytes; 21 a line does not divide the tail
    const std::size_t lineCharacters = codePoints(cyrillic) + 1;
    // The division drops a remainder of less than one line; ten lines more make certain that the
    // tail overflows and has to be cut.
    const std::size_t lines = Log::MAX_CARACTERS / lineCharacters + 10;
    for (std::size_t index = 0; index < lines; ++index) {
        Log::add(cyrillic);
    }
    const std::string& tail = Log::getInstance().getLog();
    EXPECT_EQ(codePoints(tail), Log::MAX_CARACTERS);
    EXPECT_EQ(Log::getInstance().tailCharacters(), Log::MAX_CARACTERS);
    EXPECT_GT(tail.size(), Log::MAX_CARACTERS) << "characters of two bytes are counted once";
    EXPECT_NE(static_cast<unsigned char>(tail.front()) & 0xC0, 0x80) << "the tail starts on a whole character";
    EXPECT_EQ(tail.substr(tail.size() - cyrillic.size() - 1), cyrillic + "\n");
    // Cut in the middle of a line: the tail does not begin with the line's start.
    EXPECT_NE(tail.rfind(cyrillic, 0), 0u);
}

// What is logged before processCrashLog stays in the tail and never gets into the file. The first
// run has nothing to move aside, so no old file appears; in the second, the old file must equal
// the first run's file exactly.
TEST_F(LogTest, StartUpMovesThePreviousRunsFileAside)
{
    hd::test::TempDataFolder folder;
    Log::add("before the rotation");
    Log::processCrashLog();
    Log::add("first run");
    EXPECT_FALSE(pf::Files::existsData(Log::OLD_FILE_NAME));
    const std::string firstFile = readData(Log::FILE_NAME);
    EXPECT_EQ(firstFile.rfind("I ", 0), 0u) << "the file begins with the date line";
    EXPECT_EQ(firstFile.find("before the rotation"), std::string::npos);
    EXPECT_NE(firstFile.find("first run\n"), std::string::npos);
    EXPECT_NE(Log::getInstance().getLog().find("before the rotation\n"), std::string::npos);

    Log::resetForTests(); // the next run
    Log::processCrashLog();
    Log::add("second run");
    EXPECT_EQ(readData(Log::OLD_FILE_NAME), firstFile);
    const std::string secondFile = readData(Log::FILE_NAME);
    EXPECT_EQ(secondFile.rfind("I ", 0), 0u);
    EXPECT_EQ(secondFile.find("first run"), std::string::npos);
    EXPECT_NE(secondFile.find("second run\n"), std::string::npos);
}

TEST_F(LogTest, FileThatCannotBeMadeLeavesTheTailAlone)
{
    hd::test::TempDataFolder folder;
    // A folder where the log file should be: it can be neither moved aside nor opened for appending.
    std::filesystem::create_directories(folder.path() / std::string(Log::FILE_NAME) / "inside");
    // Capturing covers both calls, so a message repeated for each line would show up in the
    // comparison.
    testing::internal::CaptureStderr();
    Log::processCrashLog();
    Log::add("goes on");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log::getInstance().getLog(), "E logfile create failed\ngoes on\n");
    // Nothing of the run reaches a file, so the terminal hears of it, once.
    EXPECT_EQ(said, "harrowdell: the log log.txt cannot be opened in the data folder; this run keeps no log\n");
}

TEST_F(LogTest, PlatformLinesComeIntoTheLog)
{
    // The log is made before the platform speaks, so there is one to receive the lines. Warning,
    // Error and Info become the letters W, E and I.
    Log::getInstance();
    pf::logLine(pf::LogLevel::Warning, "Store x was unreadable");
    pf::logLine(pf::LogLevel::Error, "broken");
    pf::logLine(pf::LogLevel::Info, "written");
    EXPECT_EQ(Log::getInstance().getLog(), "W Store x was unreadable\nE broken\nI written\n");
}

// show without a text still logs an empty line in the tail, unlike Log::add without values, which
// goes to the file only.
TEST_F(LogTest, ShowLogsItsTextAndHideHides)
{
    Log& log = Log::getInstance();
    EXPECT_FALSE(log.visible());
    log.show("dump");
    log.show();
    EXPECT_TRUE(log.visible());
    log.hide();
    EXPECT_FALSE(log.visible());
    EXPECT_EQ(log.getLog(), "dump\n\n");
}

TEST_F(LogTest, DateLineGivesTheLocalTimeAndZone)
{
    const char* saved = std::getenv("TZ");
    // Copied at once: the pointer from getenv may no longer be valid after the setenv calls below.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::int64_t when = 1798491939000; // 2026-12-28 21:05:39 UTC, a Monday
    // In TZ the sign is reversed, so "<+0530>-5:30" lies east of Greenwich. There 21:05:39 plus
    // 5:30 is 02:35:39 on the next day, which moves the weekday and the date as well.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"UTC0", "Mon Dec 28 21:05:39 GMT+0000 2026"},
        {"<+0530>-5:30", "Tue Dec 29 02:35:39 GMT+0530 2026"},
        {"<-03>3", "Mon Dec 28 18:05:39 GMT-0300 2026"},
    };
    for (const auto& [zone, expected] : cases) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(Log::dateLine(when), expected) << zone;
    }
    // The zone belongs to the whole process, so it is put back for later tests. A variable that
    // was not set is removed, since an empty TZ is not the same as none.
    if (previous) {
        ::setenv("TZ", previous->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(LogTest, OnlyGetInstanceMakesTheLog)
{
    // Before the instance exists, and after: a log made directly is refused with the class's own error.
    for (int round = 0; round < 2; ++round) {
        try {
            pf::make<Log>();
            // Reached only when make did not throw. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "a second log was made";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), std::string(Log::SINGLE_INSTANCE_ERROR));
        }
        Log::getInstance();
    }
    // The refused attempts must leave the real instance in place and working.
    Log::add("still one");
    EXPECT_NE(Log::getInstance().getLog().find("still one"), std::string::npos);
}
