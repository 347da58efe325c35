/*
 * Tests the process-wide store Res: texts are registered through setters, and getters hand them
 * back raw or parsed as JSON. Class lookups go to a function set with setClassLibrary, and a
 * failed lookup both throws and logs. As store and log are shared by the whole process, the
 * fixture clears them before and after each test.
 */
#include "Res.h"

#include "utils/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using hd::Res;

namespace {

class ResTest : public testing::Test {
protected:
    void SetUp() override
    {
        Res::reset();
        hd::Log::resetForTests();
    }
    void TearDown() override
    {
        Res::reset();
        hd::Log::resetForTests();
    }
};

} // namespace

TEST_F(ResTest, TextsAreAbsentUntilRegistered)
{
    EXPECT_FALSE(Res::levels());
    EXPECT_FALSE(Res::locations());
    EXPECT_FALSE(Res::boosters());
    EXPECT_FALSE(Res::seed_packs());
    EXPECT_FALSE(Res::mob_urls());
    EXPECT_TRUE(Res::langData().empty());
    Res::setSeed_packs("{}");
    Res::setLangData({{"ru", "<text/>"}, {"en", "<text/>"}});
    EXPECT_EQ(Res::seed_packs(), "{}");
    EXPECT_EQ(Res::langData().at("ru"), "<text/>");
}

TEST_F(ResTest, LevelsAreParsedOnEveryCall)
{
    Res::setLevels(R"({"1": {"type": "move"}, "2": {"type": "time"}})");
    nlohmann::ordered_json first = Res::getLevels();
    // Changing the first result must not show in the second, which proves that no parsed object is
    // shared.
    first["1"]["type"] = "changed";
    const nlohmann::ordered_json second = Res::getLevels();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(second["1"]["type"], "move");
    Res::setLevels("{not json");
    EXPECT_THROW(Res::getLevels(), nlohmann::json::parse_error);
}

TEST_F(ResTest, HardLevelsComeBackFromTheirScrambledForm)
{
    // With nothing registered the result is an empty object, not an error.
    EXPECT_EQ(Res::getHardcoreLevels(), nlohmann::ordered_json::object());
    const nlohmann::ordered_json levels = {{"10001", {{"type", "move"}, {"moves", 25}, {"name", "Ёлка"}}},
                                           {"10002", {{"type", "boss"}}}};
    // The true asks dump for pure ASCII, so Ё goes in as an escape sequence and has to come back
    // as the letter.
    const std::string scrambled = Res::scrambleHardcoreLevels(levels.dump(-1, ' ', true));
    EXPECT_EQ(scrambled.find("eyJ"), std::string::npos) << "the stored text is not plain Base64";
    Res::setHardcoreLevels(scrambled);
    EXPECT_EQ(Res::getHardcoreLevels(), levels);
}

TEST_F(ResTest, MissingClassIsLoggedAndRaised)
{
    try {
        Res::get("Location_dummy");
        FAIL() << "no class library holds it";
    } catch (const hd::ResError& error) {
        EXPECT_STREQ(error.what(), "RES: Location_dummy not found");
    }
    Res::setClassLibrary([](std::string_view name) -> std::optional<hd::AssetClass> {
        if (name == "FieldCellLight") {
            return hd::AssetClass{nullptr, std::string(name)};
        }
        return std::nullopt;
    });
    EXPECT_EQ(Res::get("FieldCellLight").name, "FieldCellLight");
    EXPECT_THROW(Res::get("mc_nothing"), hd::ResError);
    // One line for each failed lookup, in order; the one that succeeded leaves none.
    EXPECT_EQ(hd::Log::getInstance().getLog(), "RES: Location_dummy not found\nRES: mc_nothing not found\n");
}
