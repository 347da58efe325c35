#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pf;

TEST(CommandLine, ReadsOptionsAndStartParameters)
{
    std::string error;
    auto line = CommandLine::parse(
        {"--size", "1280x720", "--data-dir", "/tmp/d", "network=no", "viewer_id=42", "a=b=c"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->width, 1280);
    EXPECT_EQ(line->height, 720);
    EXPECT_EQ(line->dataDir, "/tmp/d");
    EXPECT_EQ(line->parameters.at("network"), "no");
    EXPECT_EQ(line->parameters.at("viewer_id"), "42");
    EXPECT_EQ(line->parameters.at("a"), "b=c");

    auto empty = CommandLine::parse({}, error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->width, CommandLine::DEFAULT_WIDTH);
    EXPECT_FALSE(empty->help);
    EXPECT_TRUE(CommandLine::parse({"--help"}, error)->help);
}

TEST(CommandLine, RefusesBadInputWithOneLine)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string errorStart;
    };
    const Case cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "100x100"}, "bad size \"100x100\""},
        {{"--size", "720x"}, "bad size"},
        {{"--size", "x720"}, "bad size"},
        {{"--size", "720 x 1280"}, "bad size"},
        {{"--size", "99999x720"}, "bad size"},
        {{"--config", ""}, "--config needs a value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"=value"}, "unexpected argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.arguments, error)) << c.arguments.front();
        EXPECT_TRUE(error.starts_with(c.errorStart)) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(DeploymentSettings, ReadsAnObjectAndRefusesWhatIsNot)
{
    auto folder = std::filesystem::temp_directory_path() /
                  ("hd-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    auto good = folder / "good.json";
    std::ofstream(good) << R"({"base_url": "https://game.example/", "port": 8080, "debug": true})";
    auto bad = folder / "bad.json";
    std::ofstream(bad) << "[1, 2";

    std::string error;
    auto settings = DeploymentSettings::load(good.string(), true, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->get("base_url"), "https://game.example/");
    EXPECT_EQ(settings->get("port"), "8080");
    EXPECT_EQ(settings->get("missing", "none"), "none");

    EXPECT_FALSE(DeploymentSettings::load(bad.string(), false, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    EXPECT_FALSE(DeploymentSettings::load((folder / "absent.json").string(), true, error));
    EXPECT_TRUE(DeploymentSettings::load((folder / "absent.json").string(), false, error));
    std::filesystem::remove_all(folder);
}
