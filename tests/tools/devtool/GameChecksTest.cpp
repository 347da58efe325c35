#include "ContentCheck.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A copy of the game's layouts, data and baked atlases that a test may damage; the art that layouts borrow is linked.
class GameChecksTest : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path source = HD_SOURCE_ASSETS;
        fs::create_directories(assets());
        fs::copy(source / "layouts", assets() / "layouts", fs::copy_options::recursive);
        fs::copy(source / "data", assets() / "data", fs::copy_options::recursive);
        fs::create_directory_symlink(source / "art", assets() / "art");
        fs::copy(HD_BAKED_ATLASES, atlases(), fs::copy_options::recursive);
    }

    fs::path assets() const { return folder.path() / "assets"; }
    fs::path atlases() const { return folder.path() / "atlases"; }

    /// Replaces the first match of pattern in a file of the copy.
    static void damage(const fs::path& file, const std::string& pattern, const std::string& replacement)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        const std::string changed =
            std::regex_replace(text.str(), std::regex(pattern), replacement, std::regex_constants::format_first_only);
        ASSERT_NE(changed, text.str()) << file;
        std::ofstream(file) << changed;
    }

    /// The faults of the game's own checks on the copy.
    std::vector<std::string> faults() const
    {
        devtool::ContentReport report;
        for (const devtool::ContentCheck& check : devtool::contentChecks()) {
            check.run({assets().string(), atlases().string()}, report);
        }
        return report.faults();
    }

    hd::test::TempDataFolder folder;
};

TEST_F(GameChecksTest, TheShippedContentHasEverythingTheCodeAsksFor)
{
    ASSERT_EQ(devtool::contentChecks().size(), 4u);
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(GameChecksTest, EachMissingNameIsLaidAtItsFile)
{
    damage(assets() / "layouts/common/CustomPopup.svg", "ui\\.flash::CustomPopup", "ui.flash::Gone");
    damage(atlases() / "SD/PopupBack.xml", "name=\"p5\"", "name=\"p55\"");
    damage(assets() / "data/texts_en.xml", "<no_conn_label>[^<]*</no_conn_label>", "");
    damage(assets() / "data/locations.json", "\"from\": *\"?16\"?", "\"from\": 17");
    damage(assets() / "data/gold_packs.json", "\\}\\s*$", "");

    const std::vector<std::string> found = faults();
    const std::vector<std::string> expected = {
        (assets() / "layouts").string() + ": no layout class ui.flash::CustomPopup",
        (atlases() / "SD/PopupBack.xml").string() + ": has no picture p5 ",
        (assets() / "data/texts_en.xml").string() + ": has no text for the key no_conn_label",
        (assets() / "data/locations.json").string() + ": location 2 runs from 17",
        (assets() / "data/gold_packs.json").string() + ": not JSON",
    };
    for (const std::string& fault : expected) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& line) {
            return line.starts_with(fault);
        })) << fault;
    }
    EXPECT_EQ(found.size(), expected.size());
}

} // namespace
