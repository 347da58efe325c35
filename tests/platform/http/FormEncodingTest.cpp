/*
 * Pins down how names and values turn into a form body or query and back, including the odd pieces
 * a query may hold.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

namespace FormEncoding = pf::FormEncoding;

namespace {

TEST(FormEncodingTest, EncodesEveryByteOutsideTheUnreservedSet)
{
    EXPECT_EQ(FormEncoding::encode({{"a b", "x&y=z"}, {"sig", "+/="}, {"ru", "я"}, {"empty", ""}}),
              "a%20b=x%26y%3Dz&sig=%2B%2F%3D&ru=%D1%8F&empty=");
    EXPECT_EQ(FormEncoding::encode({}), "");
}

TEST(FormEncodingTest, DecodesQueriesAndLoginFragments)
{
    pf::HttpFields expected = {
        {"access_token", "abc 123"}, {"expires_in", "0"}, {"user_id", "42"}, {"flag", ""}, {"odd", "%zz%4"}};
    // The empty piece between the two & signs is skipped, flag without an = gets an empty value,
    // and %zz%4 stays as it is because neither % has two hex digits after it.
    EXPECT_EQ(FormEncoding::decode("access_token=abc+123&expires_in=0&&user_id=%34%32&flag&odd=%zz%4"), expected);
    EXPECT_EQ(FormEncoding::decode(FormEncoding::encode({{"k=&", "v\n+ %"}})), (pf::HttpFields{{"k=&", "v\n+ %"}}));
}

TEST(FormEncodingTest, AppendsToAQueryThatMayAlreadyExist)
{
    EXPECT_EQ(FormEncoding::appendQuery("http://example.test/m/token.php", {{"token", "a b"}, {"l", "7"}}),
              "http://example.test/m/token.php?token=a%20b&l=7");
    EXPECT_EQ(FormEncoding::appendQuery("https://example.test/c.json?x=1", {{"v", "493"}}),
              "https://example.test/c.json?x=1&v=493");
    // Text that is no address gives an empty string, not a query on its own.
    EXPECT_EQ(FormEncoding::appendQuery("no address", {{"v", "1"}}), "");
}

} // namespace
