/*
 * Checks that writeJson produces text a JSON parser accepts even when a value holds infinities or
 * NaN, for which JSON has no notation. Each case is written, compared exactly and parsed again.
 */
#include "core/json/json_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvane;
namespace json = boost::json;

// What Boost.JSON reads from 1e400, or a computation gives, is written as null
// and the text reads back; values without such numbers are written as they are.
TEST(WriteJsonTest, NonFiniteNumbersBecomeNullAndTheTextReadsBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    json::value parsed = json::parse(R"({"a":1e400,"b":[-1e400,{"c":1e400}],"d":2.5,"e":"x"})");
    // Precondition of the first case: unless Boost reads 1e400 as infinity, it would not exercise
    // the replacement.
    ASSERT_TRUE(std::isinf(parsed.at("a").as_double()));

    struct Case {
        // The cases put such numbers at the root, in arrays and several levels down; the string
        // "1e400" must stay a string.
        json::value value;
        const char *text;
    };
    const Case cases[] = {
        {parsed, R"({"a":null,"b":[null,{"c":null}],"d":2.5E0,"e":"x"})"},
        {json::array{inf, nan, 1}, "[null,null,1]"},
        {json::value(-inf), "null"},
        {json::object{{"k", json::array{json::array{json::array{nan}}}}}, R"({"k":[[[null]]]})"},
        {json::object{{"k", 1}, {"s", "1e400"}}, R"({"k":1,"s":"1e400"})"},
    };
    for (const Case &c : cases) {
        const std::string text = writeJson(c.value);
        EXPECT_EQ(text, c.text);
        json::error_code ec;
        json::parse(text, ec);
        EXPECT_FALSE(ec) << text;
        // Objects and arrays are also passed as their own types, and must give the same text as
        // when wrapped in a value.
        if (c.value.is_object()) {
            EXPECT_EQ(writeJson(c.value.get_object()), c.text);
        }
        if (c.value.is_array()) {
            EXPECT_EQ(writeJson(c.value.get_array()), c.text);
        }
    }
}
