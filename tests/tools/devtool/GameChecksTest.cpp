/*
 * Runs the game's content checks on a copy of the real layouts, data and atlases. The undamaged
 * copy must give no fault; the other tests break something in it and compare the start of each
 * fault, which holds the file, often the line, and the message. The fixture gives each test a
 * fresh copy, damage edits it by pattern, lineOfFirst finds where a fault should be laid, and
 * faults runs the checks and collects what they report. A line number has to be taken before the
 * damage removes or changes the text it is found by.
 */
#include "ContentCheck.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
        // fs::copy creates just the last folder of its target, so the parents have to exist first.
        fs::create_directories(assets());
        fs::copy(source / "layouts", assets() / "layouts", fs::copy_options::recursive);
        fs::copy(source / "data", assets() / "data", fs::copy_options::recursive);
        // A link and not a copy, so a write below art would reach the real source files. Tests may
        // damage only the layouts, data and atlases.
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
        // The same file is written below, so the reader is closed first.
        in.close();
        const std::string changed =
            std::regex_replace(text.str(), std::regex(pattern), replacement, std::regex_constants::format_first_only);
        // A pattern that no longer matches would leave the file whole and the test without
        // meaning. The assertion leaves only this function, so the calling test carries on, marked
        // as failed.
        ASSERT_NE(changed, text.str()) << file;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the checks read it.
        std::ofstream(file) << changed;
    }

    /// The line, counted from 1, of the first match of pattern in a file of the copy.
    static int lineOfFirst(const fs::path& file, const std::string& pattern)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The match keeps iterators into this string, so it has to be a named variable that
        // outlives the search.
        const std::string content = text.str();
        std::smatch match;
        if (!std::regex_search(content, match, std::regex(pattern))) {
            // No real line is 0, so callers can tell a pattern that was not found.
            return 0;
        }
        return 1 + static_cast<int>(std::count(content.begin(), content.begin() + match.position(0), '\n'));
    }

    /// The faults of the game's own checks on the copy.
    std::vector<std::string> faults() const
    {
        // One report is shared by the checks, so the result holds the faults of them all together.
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
    // Pins the number of checks, because an empty list of checks would also report no faults.
    ASSERT_EQ(devtool::contentChecks().size(), 4u);
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(GameChecksTest, EachMissingNameIsLaidAtItsFile)
{
    damage(assets() / "layouts/common/CustomPopup.svg", "ui\\.flash::CustomPopup", "ui.flash::Gone");
    // The new name still begins with p5, so a lookup by prefix would wrongly find it. The expected
    // fault ends in a space for the same reason.
    damage(atlases() / "SD/PopupBack.xml", "name=\"p5\"", "name=\"p55\"");
    damage(assets() / "data/texts_en.xml", "<no_conn_label>[^<]*</no_conn_label>", "");
    damage(assets() / "data/locations.json", "\"from\": *\"?16\"?", "\"from\": 17");
    // Taken before the next line deletes the closing brace, since the parser is expected to stop
    // where that brace stood.
    const int goldEnd = lineOfFirst(assets() / "data/gold_packs.json", "\\}\\s*$");
    damage(assets() / "data/gold_packs.json", "\\}\\s*$", "");

    const std::vector<std::string> found = faults();
    const std::vector<std::string> expected = {
        (assets() / "layouts").string() + ": no layout class ui.flash::CustomPopup",
        (atlases() / "SD/PopupBack.xml").string() + ": has no picture p5 ",
        (assets() / "data/texts_en.xml").string() + ": has no text for the key no_conn_label",
        (assets() / "data/locations.json").string() + ": location 2 runs from 17",
        (assets() / "data/gold_packs.json").string() + ":" + std::to_string(goldEnd) + ": not JSON",
    };
    for (const std::string& fault : expected) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& line) {
            return line.starts_with(fault);
        })) << fault;
    }
    // Together with the search above, this shows that none of the five damages causes a second
    // fault elsewhere.
    EXPECT_EQ(found.size(), expected.size());
}

TEST_F(GameChecksTest, BrokenXmlSvgAndJsonAreLaidAtTheirLine)
{
    struct Case {
        fs::path file;
        std::string pattern;
        std::string replacement;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {atlases() / "SD/PopupBack.xml", "<SubTexture ", "<SubTexture <", "not XML"},
        {assets() / "layouts/common/CustomPopup.svg", "</g>", "</x>", "broken XML"},
        {assets() / "data/locations.json", "\"from\"", "\"from\" \"", "not JSON"},
    };
    // The damage of earlier cases stays in the copy, so the faults pile up and each case looks
    // only for its own.
    for (const Case& c : cases) {
        const int line = lineOfFirst(c.file, c.pattern);
        // Rejects 0, a pattern not found, and also 1, which a check that blindly reports the first
        // line would satisfy.
        ASSERT_GT(line, 1) << c.file;
        damage(c.file, c.pattern, c.replacement);
        const std::string expected = c.file.string() + ":" + std::to_string(line) + ": " + c.fault;
        const std::vector<std::string> found = faults();
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const std::string& fault) { return fault.starts_with(expected); }))
            << expected << " in " << testing::PrintToString(found);
    }
}

TEST_F(GameChecksTest, EachLevelFaultIsLaidAtItsLevel)
{
    using Json = nlohmann::ordered_json;
    // The shipped levels are parsed once, and each case edits its own copy of them before the file
    // is written anew, so cases do not affect one another.
    const fs::path file = assets() / "data/levels.json";
    std::ifstream in(file);
    const Json shipped = Json::parse(in);
    in.close();
    struct Case {
        std::string damage;
        std::function<void(Json&)> edit;
        // The expected start of the message after file and line. Empty means that the edit is
        // allowed and must give no fault.
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"a short row", [](Json& l) { l["2"]["tileMap"][7].erase(0); }, "level 2: tileMap is not 8 rows of 8 integers"},
        {"a seven-row start map", [](Json& l) { l["7"]["crysMap"].erase(0); }, "level 7: crysMap is not 8 rows"},
        {"two kinds",
         [](Json& l) {
             // The JSON library turns a list of pairs that begin with a string into an object. The
             // chances still add up to 100, so only the number of kinds is wrong.
             l["2"]["elementsChances"] = {{"1", 50}, {"5", 50}};
         },
         "level 2: spawns 2 kinds of vegetable"},
        {"a puzzle", [](Json& l) { l["2"]["type"] = "puzzle"; }, "level 2: the type \"puzzle\" is none"},
        {"no goal", [](Json& l) { l["2"]["ingredientsForCompleteQuest"] = Json::object(); }, "level 2: has no goal"},
        {"five goals",
         [](Json& l) {
             l["2"]["ingredientsForCompleteQuest"] = {{"1", 5}, {"2", 5}, {"3", 5}, {"4", 5}, {"5", 5}};
         },
         "level 2: has 5 goals"},
        {"a vegetable never spawned", [](Json& l) { l["9"]["ingredientsForCompleteQuest"]["2"] = 5; },
         "level 9: the goal 2 is a vegetable that the board never spawns and places too few of"},
        {"a goal met by the start pieces alone",
         [](Json& l) {
             // The case before shows that level 9 does not spawn kind 2. Here two pieces on the
             // start board, 2 and 22, must both count and so meet the goal of 2.
             l["9"]["ingredientsForCompleteQuest"]["2"] = 2;
             // Count and value in round brackets make eight rows of eight zeros; braces would make
             // a list of the two arguments instead.
             l["9"]["crysMap"] = Json(8, Json(8, 0));
             l["9"]["crysMap"][7][1] = 2;
             l["9"]["crysMap"][7][6] = 22;
         },
         ""},
        {"more flowers than buds", [](Json& l) { l["6"]["ingredientsForCompleteQuest"]["20"] = 5; },
         "level 6: the goal 20 asks for 5 flowers from 4 flower cells"},
        {"flowers on a boss level",
         [](Json& l) {
             l["10"]["tileMap"][0][0] = 31;
             l["10"]["ingredientsForCompleteQuest"]["20"] = 1;
         },
         "level 10: the goal 20 asks for flowers, which a boss level never collects"},
        {"butterflies without caterpillars", [](Json& l) { l["2"]["ingredientsForCompleteQuest"]["10"] = 1; },
         "level 2: the goal 10 asks for more butterflies"},
        {"more baskets than stand", [](Json& l) { l["50"]["ingredientsForCompleteQuest"]["700"] = 2; },
         "level 50: the goal 700 asks for more baskets"},
        {"a ready line",
         [](Json& l) {
             // The line is reported from column 0, so it includes the piece already there, and 24
             // must match 4.
             l["7"]["crysMap"][0][1] = 24;
             l["7"]["crysMap"][0][2] = 4;
         },
         "level 7: a ready line in crysMap from column 0, row 0"},
        {"a striped piece, which shows no picture", [](Json& l) { l["7"]["crysMap"][0][0] = 104; },
         "level 7: a piece 104 at column 0, row 0, which the board draws as an empty cell"},
        {"a timed bomb, which shows none either", [](Json& l) { l["7"]["crysMap"][0][0] = 1204; },
         "level 7: a piece 1204 at column 0, row 0, which the board draws as an empty cell"},
        {"a piece on a closed cell", [](Json& l) { l["7"]["crysMap"][3][3] = 2; },
         "level 7: a piece 2 on the closed or blocked cell at column 3, row 3"},
        {"a piece on a mushroom", [](Json& l) { l["33"]["crysMap"][2][2] = 5; },
         "level 33: a piece 5 on the closed or blocked cell at column 2, row 2"},
        {"a basket without wants", [](Json& l) { l["50"]["baskets"] = Json::object(); },
         "level 50: the basket at column 3, row 2 wants nothing"},
        {"a basket over the edge",
         [](Json& l) {
             // The basket moves from row 2 to row 7, and its key moves along from 32 to 37, column
             // before row. Only the place is then wrong: row 7 is the last, and a basket of 2 x 2
             // cells would need a row 8.
             l["50"]["crysMap"][2][3] = 0;
             l["50"]["crysMap"][7][3] = 700;
             l["50"]["baskets"] = {{"37", {{"1", 4}}}};
         },
         "level 50: the basket at column 3, row 7 has no free 2 x 2 cells"},
        {"a basket that waits in vain", [](Json& l) { l["50"]["baskets"]["32"]["6"] = 2; },
         "level 50: the basket at column 3, row 2 wants 6, which the board never spawns and places too few of"},
        {"a countdown without its bomb", [](Json& l) { l["52"]["cherryBombs"]["33"] = 5; },
         "level 52: cherryBombs names \"33\""},
        {"ingredients that disagree", [](Json& l) { l["16"]["ingredientsForDown"] = {3}; },
         "level 16: ingredientsForDown 3 disagrees with the goal 8 of 2"},
        {"ingredients on a move level", [](Json& l) { l["2"]["ingredientsForDown"] = {2}; },
         "level 2: asks for ingredients, which only an ingrid level makes"},
        {"targets that fall",
         [](Json& l) {
             // The first step rises and the second falls, so comparing only the first pair would
             // miss it.
             l["2"]["scoreTargets"] = {100, 160, 130};
         },
         "level 2: the scoreTargets do not rise"},
        {"a cell under a wall", [](Json& l) { l["2"]["tileMap"][3] = {1, 0, 0, 0, 61, 1, 1, 1}; },
         "level 2: no piece ever falls or slides into the cell at column 2, row 4"},
        {"a swap that matches nothing", [](Json& l) { l["4"]["crysMap"][3][4] = 5; },
         "level 4: tutorial step 1 has no pair of movable cells"},
        {"a step with one movable cell", [](Json& l) { l["4"]["suggestCord_step1"][4][4] = 1; },
         "level 4: tutorial step 1 has no pair of movable cells"},
        {"a later step with nothing to do", [](Json& l) { l["4"]["helper_step2_text"] = "x"; },
         "level 4: tutorial step 2 has neither a cell to move nor a text"},
        {"a step after a gap", [](Json& l) { l["4"]["helper_step3_text"] = "helper_herbal"; },
         "level 4: tutorial step 3 follows a missing step"},
        {"a text that no file has", [](Json& l) { l["4"]["helper_step1_text"] = "helper_gone"; },
         "level 4: tutorial step 1 names the text key helper_gone, which texts_ru.xml lacks"},
        {"a booster lesson needs no cell",
         [](Json& l) {
             // Without the second edit this step would have nothing to move. The entry in
             // helper_elementsGUI gives it a purpose, so no fault is expected.
             l["4"]["suggestCord_step1"] = Json(8, Json(8, 0));
             l["4"]["helper_elementsGUI"] = {{"1", {{"0", "pick"}}}};
         },
         ""},
    };
    for (const Case& test : cases) {
        Json levels = shipped;
        test.edit(levels);
        // An indent of 1 puts each level's key on a line of its own behind a single space, which
        // the search for the key below relies on.
        const std::string text = levels.dump(1);
        std::ofstream(file) << text;
        const std::vector<std::string> found = faults();
        if (test.fault.empty()) {
            EXPECT_EQ(found, std::vector<std::string>{}) << test.damage;
            continue;
        }
        // Only the damaged level is at fault, at the line where it begins, and the fault names what is wrong with it.
        const std::string level = test.fault.substr(0, test.fault.find(':') + 1);
        // Cuts the number out of the text: "level 50:" has 9 characters, so 2 are taken from
        // position 6, giving 50. Keys nested deeper have more spaces in front and cannot match.
        const std::string key = "\n \"" + level.substr(6, level.size() - 7) + "\": ";
        const std::size_t begins = text.find(key);
        ASSERT_NE(begins, std::string::npos) << key;
        const std::string at =
            file.string() + ":" + std::to_string(2 + std::count(text.begin(), text.begin() + begins, '\n')) + ": ";
        // This holds for an empty list too, so the next check is needed to show that the fault was
        // reported at all.
        EXPECT_TRUE(std::all_of(found.begin(), found.end(),
                                [&](const std::string& line) { return line.starts_with(at + level); }))
            << test.damage << ": " << testing::PrintToString(found);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const std::string& line) { return line.starts_with(at + test.fault); }))
            << test.damage << ": " << testing::PrintToString(found);
    }
}

} // namespace
