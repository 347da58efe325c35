/*
 * Feeds argument lists to CommandLine::parse and files to DeploymentSettings::load, and checks
 * both the values read and the wording of refusals. Both calls return something that tests false
 * on failure and put the reason into the error string the caller passes in. The settings tests
 * write their files into a folder under the system's temporary directory and remove it at the end.
 */
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace pf;

TEST(CommandLine, ReadsOptionsAndStartParameters)
{
    std::string error;
    // Only the first equals sign splits a start parameter, so "a=b=c" gives the key "a" and the
    // value "b=c".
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
        // Compared as a prefix, so a message may go on after it with details.
        std::string errorStart;
    };
    // 100x100 and 99999x720 are well formed and still refused, so a size has a lower and an upper
    // limit. An empty value after --config counts as none at all, and "=value" is no parameter
    // because its key is empty.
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

TEST(DeploymentSettings, ReadsAnObjectOfTextsAndRefusesWhatIsNot)
{
    auto folder = std::filesystem::temp_directory_path() /
                  ("hd-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    auto good = folder / "good.json";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before
    // load() reads it.
    std::ofstream(good) << R"({"server_host": "https://game.example/", "vk.app_id": "8080"})";

    std::string error;
    auto settings = DeploymentSettings::load(good.string(), true, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->get("server_host"), "https://game.example/");
    EXPECT_EQ(settings->get("vk.app_id"), "8080");
    EXPECT_EQ(settings->get("missing", "none"), "none");

    EXPECT_FALSE(DeploymentSettings::load((folder / "absent.json").string(), true, error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
    // With false the file is optional: the same absent path that failed above now gives settings.
    EXPECT_TRUE(DeploymentSettings::load((folder / "absent.json").string(), false, error));
    std::filesystem::remove_all(folder);
}

TEST(DeploymentSettings, AFileThatIsNoBoundedObjectOfTextsIsRefusedWithALineNamingWhy)
{
    auto folder = std::filesystem::temp_directory_path() /
                  ("hd-settings-bad-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto fifo = folder / "fifo";
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so the
    // loader has to recognise the file's kind instead of just reading it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string content;
        /// Where the file lies when it is no file written here.
        std::string path;
        std::string said;
    };
    // A parser that calls itself once per level could run out of stack on 100000 open brackets.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The large file holds MAX_BYTES letters plus 19 bytes of key and punctuation, so it lies just
    // above the limit. /dev/zero never ends, so reading it to the end would never return.
    const Case cases[] = {
        {"broken", "[1, 2", "", "is not a JSON object"},
        {"array", "[]", "", "is not a JSON object"},
        {"deep", R"({"server_host": )" + deep + "}", "", "nested deeper than"},
        {"large", "{\"server_host\": \"" + std::string(DeploymentSettings::MAX_BYTES, 'a') + "\"}", "",
         "is larger than"},
        {"number", R"({"server_host": "https://a.example/", "vk.app_id": 5})", "",
         "\"vk.app_id\" must be text, not number"},
        {"null", R"({"server_host": null})", "", "\"server_host\" must be text, not null"},
        {"array value", R"({"ok.app_key": ["k"]})", "", "\"ok.app_key\" must be text, not array"},
        {"true", R"({"fb.app_id": true})", "", "\"fb.app_id\" must be text, not true or false"},
        {"object", R"({"device_id_salt": {}})", "", "\"device_id_salt\" must be text, not object"},
        {"zero device", "", "/dev/zero", "is not a regular file"},
        {"pipe", "", fifo.string(), "is not a regular file"},
        {"folder", "", folder.string(), "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        // Cases without a path share one settings.json, which is overwritten for each of them.
        if (path.empty()) {
            path = (folder / "settings.json").string();
            std::ofstream(path, std::ios::trunc) << c.content;
        }
        // Being optional excuses only a file that is absent; one that exists but is bad is refused
        // either way.
        for (const bool required : {true, false}) {
            std::string error;
            EXPECT_FALSE(DeploymentSettings::load(path, required, error));
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(folder);
}
