/*
 * Loads language files from strings and checks the texts that LangManager hands out: lookup by
 * key, placeholders, Russian word forms, durations and clock texts. The raw XML goes into Res,
 * load takes the Russian entry from there and announces LANG_READY through the global dispatcher,
 * and get then answers from the parsed texts, or with the key in braces when it has none.
 * LangManager, Res and Log are static, so the fixture resets them before and after each test. The
 * last test runs the shipped XML files through the same parser.
 */
#include "utils/LangManager.h"

#include "Res.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "utils/Log.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using hd::LangManager;

namespace {

// A raw string, so "\n" in the lines entry is a backslash and a letter in the XML, and the loader
// has to turn it into a line break. The other entries are edge cases: padding, empty and blank
// texts, values used out of order, and a key given twice.
constexpr const char* TEXTS = R"(<?xml version="1.0" encoding="utf-8"?>
<text>
  <hello>  Привет  </hello>
  <lines>Первая\nвторая\nтретья</lines>
  <empty></empty>
  <blank>   </blank>
  <recovery>Новая жизнь через {0} {1}</recovery>
  <order>{1}, затем {0}, снова {0}</order>
  <twice>старый</twice>
  <twice>новый</twice>
</text>)";

class LangManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        LangManager::reset();
        hd::Res::reset();
        hd::Log::resetForTests();
    }
    void TearDown() override
    {
        LangManager::reset();
        hd::Res::reset();
        hd::Log::resetForTests();
    }

    // An English entry is always offered next to the Russian one, so a loader that took the first
    // or the wrong language would return "Hello".
    static void loadRussian(const std::string& xml)
    {
        hd::Res::setLangData({{"en", "<text><hello>Hello</hello></text>"}, {"ru", xml}});
        LangManager::load();
    }
};

// Looks a text up inside the callback, which shows that the texts are in place before LANG_READY
// is sent.
struct Listener : pf::Object {
    int ready = 0;
    std::string textAtReady;
    void onReady()
    {
        ++ready;
        textAtReady = LangManager::get("hello");
    }
};

// A file that cannot be opened gives an empty string, which then fails as XML where it is parsed.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// Before loading, the language is empty and a key comes back in braces. The event is sent within
// load, so the count is already 1 when the call returns.
TEST_F(LangManagerTest, LoadTakesRussianAndSaysSoBeforeItReturns)
{
    auto listener = pf::make<Listener>();
    hd::Connection::GLOBAL_DISPATCHER().addEventListener(hd::NetworkEvent::LANG_READY, listener.get(),
                                                         &Listener::onReady);
    EXPECT_EQ(LangManager::language(), "");
    EXPECT_EQ(LangManager::get("hello"), "{hello}");
    loadRussian(TEXTS);
    EXPECT_EQ(LangManager::language(), "ru");
    EXPECT_EQ(listener->ready, 1);
    EXPECT_EQ(listener->textAtReady, "Привет");
    EXPECT_NE(hd::Log::getInstance().getLog().find("Load language ru\n"), std::string::npos);
    // The dispatcher is global and outlives this test, so the listener is taken off before its
    // last reference goes.
    hd::Connection::GLOBAL_DISPATCHER().removeEventListener(hd::NetworkEvent::LANG_READY, listener.get(),
                                                            &Listener::onReady);
}

// Texts are trimmed, and one that is empty after trimming counts as missing: "blank" gives
// "{blank}". Of two entries with the same key the later one wins, and the empty key gives "{}".
TEST_F(LangManagerTest, TextsByKey)
{
    loadRussian(TEXTS);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"hello", "Привет"},      {"lines", "Первая\nвторая\nтретья"},
        {"empty", "{empty}"},     {"blank", "{blank}"},
        {"missing", "{missing}"}, {"", "{}"},
        {"twice", "новый"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(LangManager::get(key), expected) << key;
    }
}

// Values are matched by the number in the braces, not by position in the text, and one value can
// fill several places: "а" and "б" turn "{1}, затем {0}, снова {0}" into "б, затем а, снова а".
// Separate arguments and a vector of strings give the same result, and a missing key comes back in
// braces without its values.
TEST_F(LangManagerTest, GetTextFillsPlaceholdersInOrder)
{
    loadRussian(TEXTS);
    EXPECT_EQ(LangManager::getText("recovery", 5, LangManager::getMinutes(5)), "Новая жизнь через 5 минут");
    EXPECT_EQ(LangManager::getText("recovery", std::vector<std::string>{"2", "минуты"}), "Новая жизнь через 2 минуты");
    EXPECT_EQ(LangManager::getText("order", "а", "б"), "б, затем а, снова а");
    EXPECT_EQ(LangManager::getText("recovery", 3), "Новая жизнь через 3 {1}") << "placeholders beyond the values stay";
    EXPECT_EQ(LangManager::getText("recovery"), LangManager::get("recovery"));
    EXPECT_EQ(LangManager::getText("missing", 1, 2), "{missing}");
}

// The event must come even when loading fails, since the start waits for it. From a file with an
// unclosed element the texts read before the break stay usable, and the log tells a broken file
// from a missing one.
TEST_F(LangManagerTest, BrokenOrMissingFileStillSaysReady)
{
    auto listener = pf::make<Listener>();
    hd::Connection::GLOBAL_DISPATCHER().addEventListener(hd::NetworkEvent::LANG_READY, listener.get(),
                                                         &Listener::onReady);
    loadRussian("<text><hello>Привет</hello><broken>");
    EXPECT_EQ(listener->ready, 1);
    EXPECT_EQ(LangManager::get("hello"), "Привет");
    EXPECT_NE(hd::Log::getInstance().getLog().find("E Language file ru is broken"), std::string::npos);
    hd::Res::setLangData({});
    LangManager::load();
    EXPECT_EQ(listener->ready, 2) << "a missing file does not hold up the start either";
    EXPECT_NE(hd::Log::getInstance().getLog().find("E Language file ru is missing"), std::string::npos);
    hd::Connection::GLOBAL_DISPATCHER().removeEventListener(hd::NetworkEvent::LANG_READY, listener.get(),
                                                            &Listener::onReady);
}

// Days go by the last digits: 21 and 101 take the form of 1, 34 that of 4, while 11, 12, 14 and
// 111 take the "дней" form. -1 is worded like 1. Minutes and hours differ: 21 and 22 take the same
// form as 5.
TEST_F(LangManagerTest, RussianWordForms)
{
    loadRussian(TEXTS);
    const std::vector<std::pair<std::int64_t, const char*>> days = {
        {1, "день"},  {21, "день"}, {101, "день"}, {2, "дня"},   {34, "дня"}, {11, "дней"},
        {12, "дней"}, {14, "дней"}, {111, "дней"}, {25, "дней"}, {0, "дней"}, {-1, "день"}};
    for (const auto& [n, word] : days) {
        EXPECT_EQ(LangManager::getDays(n), word) << n;
    }
    const std::vector<std::tuple<std::int64_t, const char*, const char*>> small = {
        {1, "минуту", "час"},   {3, "минуты", "часа"},  {5, "минут", "часов"},
        {21, "минут", "часов"}, {22, "минут", "часов"}, {0, "минут", "часов"}};
    for (const auto& [n, minutes, hours] : small) {
        EXPECT_EQ(LangManager::getMinutes(n), minutes) << n;
        EXPECT_EQ(LangManager::getHour(n), hours) << n;
    }
}

// Durations round up to whole units, and a larger unit begins only once its length is exceeded:
// 3600 seconds are "60 минут", while 3601 become 2 hours. Clock texts do not fold hours into days:
// 90061 is 25 * 3600 + 61 and gives "25:01:01".
TEST_F(LangManagerTest, DurationsAndClockTexts)
{
    loadRussian(TEXTS);
    const std::vector<std::pair<std::int64_t, const char*>> durations = {
        {59, "1 минуту"},    {61, "2 минуты"}, {3600, "60 минут"}, {3601, "2 часа"},
        {86400, "24 часов"}, {86401, "2 дня"}, {0, "0 минут"},     {2592000, "30 дней"}};
    for (const auto& [seconds, text] : durations) {
        EXPECT_EQ(LangManager::getDate(seconds), text) << seconds;
    }
    const std::vector<std::pair<std::int64_t, const char*>> clocks = {
        {3661, "1:01:01"}, {59, "0:00:59"}, {90061, "25:01:01"}, {125, "0:02:05"}};
    for (const auto& [seconds, text] : clocks) {
        EXPECT_EQ(LangManager::getSimpleDateString(seconds), text) << seconds;
    }
}

TEST_F(LangManagerTest, ShippedTextsFilesHaveTheSameKeysAndNoEmptyText)
{
    const std::filesystem::path data = std::filesystem::path(HD_SOURCE_ROOT) / "assets" / "data";
    std::vector<std::set<std::string>> keys;
    for (const char* name : {"texts_ru.xml", "texts_en.xml"}) {
        const std::string xml = readFile(data / name);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.c_str())) << name;
        std::set<std::string> found;
        for (pugi::xml_node element : document.document_element().children()) {
            // insert reports false for a name already in the set, which is how a key given twice
            // in one file is caught; the loader itself would quietly keep the later text.
            EXPECT_TRUE(found.insert(element.name()).second) << name << ": " << element.name() << " twice";
        }
        // Without the reset, texts left from the Russian file could stand in for ones that are
        // empty or missing in the English file.
        LangManager::reset();
        LangManager::loadTexts(xml);
        for (const std::string& key : found) {
            // get answers with the key in braces for a missing or empty text, so any other answer
            // means that there is something to show.
            EXPECT_NE(LangManager::get(key), "{" + key + "}") << name << ": " << key << " is empty";
        }
        keys.push_back(found);
    }
    // Index 0 is the Russian file and 1 the English one, in the order of the loop. A key found in
    // one file only fails here.
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_TRUE(keys[0].count("game_name") && keys[0].count("no_conn_label"));
}
