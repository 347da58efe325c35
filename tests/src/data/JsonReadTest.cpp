/*
 * Pins down how JsonRead turns loosely typed JSON into numbers, text, truth values and ids. A
 * table drives the main test, with each value read directly and then again through an object key,
 * and both ways must agree. The remaining tests cover absent keys, wide numbers, id matching and
 * broken input.
 */
#include "utils/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace hd;

namespace {

// No row of the table has -9 as its own value, so a result of -9 can only be the fallback and not
// a value that was read.
constexpr int FALLBACK = -9;

struct LooseCase {
    const char* json;
    int asInt;
    const char* asText;
    bool isTruthy;
};

// The values peers actually send, each read as a whole number, as text and as a truth value.
const LooseCase LOOSE_CASES[] = {
    {"5", 5, "5", true},
    {"\"5\"", 5, "5", true},
    {"\" 12 \"", 12, " 12 ", true},
    {"\"0\"", 0, "0", true},
    {"\"\"", 0, "", false},
    {"0", 0, "0", false},
    {"null", FALLBACK, "fallback", false},
    {"true", 1, "true", true},
    {"false", 0, "false", false},
    {"[]", FALLBACK, "fallback", true},
    {"[5]", FALLBACK, "fallback", true},
    {"{}", FALLBACK, "fallback", true},
    {"5.7", 5, "5.7", true},
    {"-5.7", -5, "-5.7", true},
    {"5.0", 5, "5", true},
    {"\"5.7\"", 5, "5.7", true},
    {"\"1e3\"", 1000, "1e3", true},
    {"\"abc\"", 0, "abc", true},
    {"\"5 apples\"", 0, "5 apples", true},
    {"\"0x1F\"", 0, "0x1F", true},
    {"\"inf\"", 0, "inf", true},
    {"4294967301", 5, "4294967301", true},
    {"96050218020", 1560937508, "96050218020", true},
    {"\"96050218020\"", 1560937508, "96050218020", true},
    {"-1", -1, "-1", true},
};

} // namespace

TEST(JsonRead, ReadsLooseValuesAsNumbersTextAndTruth)
{
    for (const LooseCase& c : LOOSE_CASES) {
        SCOPED_TRACE(c.json);
        Json value = Json::parse(c.json);
        // Fractions are cut toward zero, so -5.7 gives -5. Values beyond 32 bits wrap: 4294967301
        // is 2^32 + 5 and gives 5, and 96050218020 less 22 times 2^32 is 1560937508. Text that
        // isn't a number gives 0, while null, arrays and objects give the fallback.
        EXPECT_EQ(JsonRead::toInt(value, FALLBACK), c.asInt);
        EXPECT_EQ(JsonRead::toText(value, "fallback"), c.asText);
        // Text is true unless it is empty, so "0" is true although the number 0 is false. Empty
        // arrays and objects are true as well.
        EXPECT_EQ(JsonRead::truthy(value), c.isTruthy);

        Json object{{"key", value}};
        EXPECT_EQ(JsonRead::intAt(object, "key", FALLBACK), c.asInt);
        EXPECT_EQ(JsonRead::truthyAt(object, "key"), c.isTruthy);
    }
}

TEST(JsonRead, AbsentKeysAndNonObjectsGiveTheFallback)
{
    Json object{{"a", 1}};
    EXPECT_EQ(JsonRead::intAt(object, "b", FALLBACK), FALLBACK);
    EXPECT_EQ(JsonRead::textAt(object, "b", "none"), "none");
    EXPECT_FALSE(JsonRead::truthyAt(object, "b"));
    EXPECT_EQ(JsonRead::find(object, "b"), nullptr);

    for (const char* notAnObject : {"[1, 2]", "\"a\"", "7", "null"}) {
        SCOPED_TRACE(notAnObject);
        Json value = Json::parse(notAnObject);
        // Looking up a key in something that isn't an object gives null instead of throwing, even
        // when the value is the text "a" itself.
        EXPECT_EQ(JsonRead::find(value, "a"), nullptr);
        EXPECT_EQ(JsonRead::intAt(value, "a", FALLBACK), FALLBACK);
    }
}

TEST(JsonRead, WideNumbersKeepTheirValueWhereTheyFit)
{
    EXPECT_EQ(JsonRead::toInt64(Json::parse("96050218020")), 96050218020LL);
    EXPECT_EQ(JsonRead::toInt64(Json::parse("\"1388448000\"")), 1388448000LL);
    // A written date is not a number and reads as 0, so as an end time it lies in the past.
    EXPECT_EQ(JsonRead::toInt64(Json::parse("\"2013-12-31 00:00:00\"")), 0);
    // A negative number wraps, so -1 becomes 2^32 - 1.
    EXPECT_EQ(JsonRead::toUInt(Json::parse("-1")), 4294967295u);
    EXPECT_DOUBLE_EQ(JsonRead::toNumber(Json::parse("\"600.5\"")), 600.5);
    EXPECT_DOUBLE_EQ(JsonRead::toNumber(Json::parse("{}"), 3.5), 3.5);
}

TEST(JsonRead, IdsMatchAsTextOrAsTheSameNumber)
{
    struct IdCase {
        const char* a;
        const char* b;
        bool same;
    };
    // Ids match as equal text or as equal numbers. Text that isn't a number never matches by
    // value: "abc" and "ABC" would both read as 0 but stay different, as do empty text and "0".
    const IdCase cases[] = {
        {"5", "5", true},     {"5", "5.0", true},    {"5", "05", true}, {"5", "6", false},
        {"abc", "abc", true}, {"abc", "ABC", false}, {"", "0", false},  {"101", "101 ", true},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(JsonRead::sameId(c.a, c.b), c.same);
    }
    EXPECT_EQ(JsonRead::toText(Json::parse("5")), "5");
}

TEST(JsonRead, TextThatIsNoJsonParsesToNullWithTheReason)
{
    std::string error;
    // Broken input doesn't throw. The error pointer may be left out, as the last call shows.
    EXPECT_TRUE(JsonRead::parse("{\"a\": ", &error).is_null());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(JsonRead::parse("{\"a\": 1}")["a"], 1);
}
