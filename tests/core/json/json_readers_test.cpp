/*
 * Pins down what each strict reader returns or throws for a given JSON value, down to the exact
 * message. A table case names a reader and a JSON text; run() puts the text into a small object,
 * looks the reader up in readers() and renders the result as a string for comparison. Later tests
 * do the same for lists of objects through listOutcome, and check the exception's text form and
 * the lookup of single members. Only JsonFormatException is rendered as text, so another exception
 * type fails the test.
 */
#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;

namespace {

// Runs one reader on the member "v" of {"v": <json>} (or on a missing member
// when json is null) and renders the outcome as text: the value, "none", or
// "throws: <message>".
using Render = std::function<QString(JsonValue)>;

QString opt(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("none");
}
// Takes the types QString::number accepts; an empty optional becomes "none", which no number can
// be mistaken for.
template <typename T> QString optNum(const std::optional<T> &v)
{
    return v ? QString::number(*v) : QStringLiteral("none");
}
QString optTime(const std::optional<Instant> &v)
{
    return v ? toIso8601(*v) : QStringLiteral("none");
}

// Maps the reader name used in the table to a call of that reader. Every entry passes the path
// "t.f", which is why all expected messages name that field. A new reader needs an entry here
// before a table case can use it, since at() throws for an unknown name.
const std::map<std::string, Render> &readers()
{
    static const std::map<std::string, Render> r = {
        {"jsonString", [](JsonValue v) { return jsonString(v, "t.f"); }},
        {"jsonStringOrNull", [](JsonValue v) { return opt(jsonStringOrNull(v, "t.f")); }},
        {"jsonInt", [](JsonValue v) { return QString::number(jsonInt(v, "t.f")); }},
        {"jsonIntOrNull", [](JsonValue v) { return optNum(jsonIntOrNull(v, "t.f")); }},
        {"jsonBool", [](JsonValue v) { return QString::fromLatin1(jsonBool(v, "t.f") ? "true" : "false"); }},
        {"jsonMap", [](JsonValue v) { return QStringLiteral("map of %1").arg(jsonMap(v, "t.f").size()); }},
        {"jsonMapOrNull",
         [](JsonValue v) {
             // Kept in a variable because the optional is tested first and then dereferenced; an
             // empty object still counts as present and gives "map of 0", unlike null.
             auto m = jsonMapOrNull(v, "t.f");
             return m ? QStringLiteral("map of %1").arg(m->size()) : QStringLiteral("none");
         }},
        {"jsonList", [](JsonValue v) { return QStringLiteral("list of %1").arg(jsonList(v, "t.f").size()); }},
        {"jsonDateTime", [](JsonValue v) { return toIso8601(jsonDateTime(v, "t.f")); }},
        {"jsonDateTimeOrNull", [](JsonValue v) { return optTime(jsonDateTimeOrNull(v, "t.f")); }},
    };
    return r;
}

// Splices the JSON text in unquoted, so "3.0" gives {"v": 3.0} and a string case must bring its
// own quotes. A null pointer gives {} and thereby a missing member.
QString run(const std::string &reader, const char *json)
{
    const std::string text = json ? std::string("{\"v\": ") + json + "}" : std::string("{}");
    // Parsed outside the try: a table entry that is not valid JSON is a mistake in the table and
    // must not pass as a reader's outcome. doc also has to outlive v, which is a view into it.
    const JsonDocument doc = JsonDocument::parse(text);
    const JsonValue v = field(jsonMap(doc.root(), "root"), "v");
    try {
        return readers().at(reader)(v);
    } catch (const JsonFormatException &e) {
        return QStringLiteral("throws: ") + e.message();
    }
}

struct ReaderCase {
    const char *reader;
    const char *json; // nullptr: the member is missing
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.reader << "(" << (c.json ? c.json : "<missing>") << ")";
}

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, GivesValueOrExactMessage)
{
    const ReaderCase c = GetParam();
    EXPECT_EQ(run(c.reader, c.json), QString::fromUtf8(c.expected))
        << c.reader << " of " << (c.json ? c.json : "<missing>");
}

// The OrNull readers forgive only null or a missing member; a wrong type still throws. jsonInt
// takes doubles with a whole value, so 3.0 gives 3 and 1e2 gives 100, but 3.5 throws. The range is
// that of qint64: -2^63 is accepted even when written as a double, while 2^63 is one too large in
// either form. Times come back in UTC with six fraction digits: 17:05 at +08:00 becomes 09:05Z and
// .25 becomes .250000. A day that does not exist, such as 30 February, is refused.
INSTANTIATE_TEST_SUITE_P(
    StrictReaders, ReaderTable,
    ::testing::Values(
        ReaderCase{"jsonString", R"("abc")", "abc"}, ReaderCase{"jsonString", R"("\u4e2d\u6587 \"q\"")", "中文 \"q\""},
        ReaderCase{"jsonString", R"("")", ""},
        ReaderCase{"jsonString", "5", "throws: 字段 t.f 应为字符串，实际为 整数"},
        ReaderCase{"jsonString", "null", "throws: 字段 t.f 应为字符串，实际为 null"},
        ReaderCase{"jsonString", nullptr, "throws: 字段 t.f 应为字符串，实际为 null"},
        ReaderCase{"jsonString", "[]", "throws: 字段 t.f 应为字符串，实际为 数组"},
        ReaderCase{"jsonStringOrNull", "null", "none"}, ReaderCase{"jsonStringOrNull", nullptr, "none"},
        ReaderCase{"jsonStringOrNull", R"("x")", "x"},
        ReaderCase{"jsonStringOrNull", "false", "throws: 字段 t.f 应为字符串，实际为 布尔值"},

        ReaderCase{"jsonInt", "3", "3"}, ReaderCase{"jsonInt", "3.0", "3"}, ReaderCase{"jsonInt", "-0.0", "0"},
        ReaderCase{"jsonInt", "1e2", "100"}, ReaderCase{"jsonInt", "-9223372036854775808", "-9223372036854775808"},
        ReaderCase{"jsonInt", "-9223372036854775808.0", "-9223372036854775808"},
        ReaderCase{"jsonInt", "3.5", "throws: 字段 t.f 应为整数，实际为 浮点数"},
        ReaderCase{"jsonInt", R"("3")", "throws: 字段 t.f 应为整数，实际为 字符串"},
        ReaderCase{"jsonInt", "true", "throws: 字段 t.f 应为整数，实际为 布尔值"},
        ReaderCase{"jsonInt", "null", "throws: 字段 t.f 应为整数，实际为 null"},
        // 2^63 does not fit, neither as an integer nor as a double.
        ReaderCase{"jsonInt", "9223372036854775808", "throws: 字段 t.f 应为整数，实际为 超出 64 位范围的整数"},
        ReaderCase{"jsonInt", "9223372036854775808.0", "throws: 字段 t.f 应为整数，实际为 浮点数"},
        ReaderCase{"jsonInt", "1e300", "throws: 字段 t.f 应为整数，实际为 浮点数"},
        ReaderCase{"jsonIntOrNull", "null", "none"}, ReaderCase{"jsonIntOrNull", nullptr, "none"},
        ReaderCase{"jsonIntOrNull", "2.0", "2"},
        ReaderCase{"jsonIntOrNull", "2.5", "throws: 字段 t.f 应为整数，实际为 浮点数"},

        ReaderCase{"jsonBool", "true", "true"}, ReaderCase{"jsonBool", "false", "false"},
        ReaderCase{"jsonBool", "0", "throws: 字段 t.f 应为布尔值，实际为 整数"},
        ReaderCase{"jsonBool", R"("true")", "throws: 字段 t.f 应为布尔值，实际为 字符串"},
        ReaderCase{"jsonBool", nullptr, "throws: 字段 t.f 应为布尔值，实际为 null"},

        ReaderCase{"jsonMap", R"({"a":1,"b":2})", "map of 2"},
        ReaderCase{"jsonMap", "[1]", "throws: 字段 t.f 应为对象，实际为 数组"},
        ReaderCase{"jsonMap", "null", "throws: 字段 t.f 应为对象，实际为 null"},
        ReaderCase{"jsonMapOrNull", "null", "none"}, ReaderCase{"jsonMapOrNull", "{}", "map of 0"},
        ReaderCase{"jsonMapOrNull", R"("{}")", "throws: 字段 t.f 应为对象，实际为 字符串"},

        ReaderCase{"jsonList", "[1, \"a\", null]", "list of 3"},
        ReaderCase{"jsonList", "{}", "throws: 字段 t.f 应为数组，实际为 对象"},
        ReaderCase{"jsonList", nullptr, "throws: 字段 t.f 应为数组，实际为 null"},

        ReaderCase{"jsonDateTime", R"("2026-03-07T09:05:00.25Z")", "2026-03-07T09:05:00.250000Z"},
        ReaderCase{"jsonDateTime", R"("2026-03-07T17:05:00+08:00")", "2026-03-07T09:05:00.000000Z"},
        ReaderCase{"jsonDateTime", R"("not a date")", "throws: 字段 t.f 不是合法的 ISO-8601 时间：not a date"},
        ReaderCase{"jsonDateTime", R"("2026-02-30T00:00:00Z")",
                   "throws: 字段 t.f 不是合法的 ISO-8601 时间：2026-02-30T00:00:00Z"},
        ReaderCase{"jsonDateTime", "12345", "throws: 字段 t.f 应为字符串，实际为 整数"},
        ReaderCase{"jsonDateTimeOrNull", "null", "none"},
        ReaderCase{"jsonDateTimeOrNull", R"("2026-03-07T09:05:00Z")", "2026-03-07T09:05:00.000000Z"},
        ReaderCase{"jsonDateTimeOrNull", R"("")", "throws: 字段 t.f 不是合法的 ISO-8601 时间："}));

struct Item {
    qint64 n;
    QString name;
};

// Uses fixed paths without an index, so a bad member is reported as item.n whichever element it
// stands in.
Item readItem(JsonObject o)
{
    return {jsonInt(field(o, "n"), "item.n"), jsonString(field(o, "name"), "item.name")};
}

// Renders a list as "n=name" parts joined by commas, or the failure as text. A failing element
// discards the elements read before it, since jsonObjectList throws instead of returning part of a
// list. The items own their data, but doc must live until the list has been read.
QString listOutcome(const char *json)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(json));
    try {
        const QList<Item> items = jsonObjectList(doc.root(), "items", readItem);
        QStringList parts;
        for (const Item &i : items)
            parts << QString::number(i.n) + u'=' + i.name;
        return parts.join(u',');
    } catch (const JsonFormatException &e) {
        return QStringLiteral("throws: ") + e.message();
    }
}

TEST(JsonObjectList, ReadsElementsInOrderAndNamesTheFailingIndex)
{
    EXPECT_EQ(listOutcome(R"([{"n":1,"name":"a"},{"n":2,"name":"b"}])"), QStringLiteral("1=a,2=b"));
    // Joining no parts gives an empty string, so an empty array is a success and not a failure.
    EXPECT_EQ(listOutcome("[]"), QString());
    // Indexes count from 0: the 5 is the second element and is reported as items[1].
    EXPECT_EQ(listOutcome(R"([{"n":1,"name":"a"}, 5])"), QStringLiteral("throws: 字段 items[1] 应为对象，实际为 整数"));
    EXPECT_EQ(listOutcome(R"([{"n":1,"name":"a"},{"n":1,"name":"b"},{"n":1,"name":"c"},null])"),
              QStringLiteral("throws: 字段 items[3] 应为对象，实际为 null"));
    // The model reader's own failure passes through with its own path.
    EXPECT_EQ(listOutcome(R"([{"n":"1","name":"a"}])"), QStringLiteral("throws: 字段 item.n 应为整数，实际为 字符串"));
    EXPECT_EQ(listOutcome(R"({"n":1})"), QStringLiteral("throws: 字段 items 应为数组，实际为 对象"));
}

TEST(JsonObjectList, StopsAtTheFirstFailingElement)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(R"([{"n":1}, 2, {"n":3}])"));
    int calls = 0;
    // Element 0 is an object and reaches the callback, element 1 is the number 2 and throws before
    // the callback runs, and element 2 is never visited. The counter therefore stops at 1. The
    // callback does not look at the members, so only the element type can fail.
    EXPECT_THROW(jsonObjectList(doc.root(), "xs", [&](JsonObject) { return ++calls; }), JsonFormatException);
    EXPECT_EQ(calls, 1);
}

TEST(JsonFormatExceptionTest, TextFormPrefixesTheMessage)
{
    const JsonFormatException e(QStringLiteral("字段 a 应为对象，实际为 null"));
    EXPECT_EQ(e.toString(), QStringLiteral("JsonFormatException: 字段 a 应为对象，实际为 null"));
    // what() carries the same text as toString(), prefix included, as a C string; log output that
    // relies on what() therefore shows the field too.
    EXPECT_STREQ(e.what(), "JsonFormatException: 字段 a 应为对象，实际为 null");
}

TEST(JsonField, MissingMemberIsNullButPresentNullIsNotMissing)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(R"({"a": null, "b": 1})"));
    const JsonObject o = jsonMap(doc.root(), "o");
    // isNull() is true for an absent member and for an explicit null alike. Code that must tell
    // "not sent" from "sent as null" has to ask isMissing().
    EXPECT_TRUE(field(o, "x").isMissing());
    EXPECT_TRUE(field(o, "x").isNull());
    EXPECT_FALSE(field(o, "a").isMissing());
    EXPECT_TRUE(field(o, "a").isNull());
    EXPECT_FALSE(field(o, "b").isNull());
    // Keys match exactly.
    EXPECT_TRUE(field(o, "B").isMissing());
}

} // namespace
