// The recorded plays of real levels: the same level, seed and moves must leave the board as they left it when the
// play was recorded (build/devtool record), after every move.
#include "Replay.h"
#include "ReplayPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace hd::replay {
namespace {

namespace fs = std::filesystem;

// Directory order is unspecified, so the paths are sorted to give the cases the same order on each
// run. A folder that can't be opened makes the iterator throw.
std::vector<fs::path> replayFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(HD_REPLAY_FOLDER)) {
        if (entry.path().extension() == ".replay") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayTest : public testing::TestWithParam<fs::path> {};

TEST_P(ReplayTest, PlaysAsRecorded)
{
    std::string error;
    const std::optional<Replay> replay = Replay::load(GetParam(), error);
    ASSERT_TRUE(replay) << error;
    // A recording without steps would compare no moves and still pass, so it counts as a failure.
    ASSERT_FALSE(replay->steps.empty());
    const std::string difference = check(*replay);
    EXPECT_TRUE(difference.empty()) << GetParam().filename().string() << ": " << difference;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayTest, testing::ValuesIn(replayFiles()),
                         [](const testing::TestParamInfo<fs::path>& param) {
                             // GoogleTest accepts only letters, digits and underscores here:
                             // "level-47" becomes "level_47". Names must also be unique, so two
                             // files named a-b and a_b would clash.
                             std::string name = param.param.stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(ReplayFile, ReadsWhatItWritesAndNamesABadLine)
{
    Replay replay;
    replay.level = 47;
    replay.seed = 3;
    replay.start = checksum("start");
    replay.steps.push_back({{3, 4, 3, 5}, checksum("after")});
    std::string error;
    const std::optional<Replay> again = Replay::read(replay.write(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->level, 47);
    EXPECT_EQ(again->seed, 3u);
    EXPECT_EQ(again->start, replay.start);
    ASSERT_EQ(again->steps.size(), 1u);
    EXPECT_EQ(again->steps[0].swap, (SwapCells{3, 4, 3, 5}));
    EXPECT_EQ(again->steps[0].checksum, replay.steps[0].checksum);

    // Each text is paired with a part of the message it must cause. The first has a move of three
    // numbers instead of four, the second a start checksum that is too short. The third has
    // well-formed lines but no seed, so its message names what is lacking and not a line.
    const struct {
        std::string text;
        std::string error;
    } bad[] = {
        {"level 1\nseed 2\nstart 0123456789abcdef\nmove 1 2 3\n", "line 4"},
        {"level 1\nseed 2\nstart 0123\n", "line 3"},
        {"level 1\nstart 0123456789abcdef\n", "needs its level, seed and start"},
        {"level 1 2\n", "line 1"},
    };
    for (const auto& [text, expected] : bad) {
        EXPECT_FALSE(Replay::read(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST(ReplayChecksum, ChangesWithTheState)
{
    EXPECT_EQ(checksum(""), "cbf29ce484222325");
    // The two states differ in their last character alone, which must be enough to change the
    // checksum.
    EXPECT_NE(checksum("1:1_00 2:1_00"), checksum("1:1_00 2:1_01"));
}

} // namespace
} // namespace hd::replay
