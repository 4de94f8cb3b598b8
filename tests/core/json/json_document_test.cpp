/*
 * Covers the life of a parsed document: what text is accepted, how long its views stay valid, and
 * how its content is copied into Boost.JSON values. Documents own the storage that JsonValue,
 * JsonObject and JsonArray views read, and that storage travels with a move. Converted Boost
 * values are independent of it. The last test goes through JsonBody::parse, which also refuses
 * repeated member names.
 */
#include "core/json/json_body.h"
#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_format_exception.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

namespace {

TEST(JsonDocumentTest, ParsesScalarsAndContainersAtTheRoot)
{
    EXPECT_EQ(jsonInt(JsonDocument::parse(std::string_view("42")).root(), "r"), 42);
    EXPECT_TRUE(JsonDocument::parse(std::string_view(" null ")).root().isNull());
    EXPECT_EQ(jsonList(JsonDocument::parse(QByteArray("[1,2,3]")).root(), "r").size(), 3u);
}

TEST(JsonDocumentTest, RejectsTextThatIsNotJson)
{
    // Besides broken syntax the list holds blank text, an integer of 30 digits that fits no 64-bit
    // type, and a string whose bytes are not valid UTF-8.
    for (const char *bad : {"", "   ", "<html>502</html>", "{\"a\":1", "{'a':1}", "[1,]", "{\"a\":1} x",
                            "123456789012345678901234567890", "\"\xff\xfe\""}) {
        EXPECT_THROW(JsonDocument::parse(QByteArray(bad)), JsonParseException) << bad;
    }
}

TEST(JsonDocumentTest, ViewsSurviveMovingTheDocument)
{
    // Held by pointer so that reset() really destroys the moved-from object. The view o would
    // break if it pointed at the JsonDocument itself instead of at the storage that moved.
    auto doc = std::make_unique<JsonDocument>(JsonDocument::parse(std::string_view(R"({"title":"第一","n":7})")));
    const JsonObject o = jsonMap(doc->root(), "o");
    JsonDocument moved = std::move(*doc);
    doc.reset();
    EXPECT_EQ(jsonString(field(o, "title"), "o.title"), QStringLiteral("第一"));
    EXPECT_EQ(jsonInt(field(moved.root().element().get_object().value(), "n"), "o.n"), 7);

    JsonDocument other = JsonDocument::parse(std::string_view("[]"));
    // Move assignment onto a document that already has content of its own: the old content goes,
    // and o must still read the storage that came from moved.
    other = std::move(moved);
    EXPECT_EQ(jsonString(field(o, "title"), "o.title"), QStringLiteral("第一"));
}

TEST(JsonDocumentTest, LiveDocumentsNeverShareAParser)
{
    // Parsers are recycled; a document that is still alive must keep its own.
    std::vector<JsonDocument> docs;
    // Documents 0 to 5 are made, 0 to 2 are erased, then 6 to 8 are parsed and may get the
    // released parsers. If one of those were still in use by 3, 4 or 5, that document would now
    // show a later number.
    for (int i = 0; i < 6; ++i)
        docs.push_back(JsonDocument::parse(QByteArray("{\"i\":") + QByteArray::number(i) + "}"));
    docs.erase(docs.begin(), docs.begin() + 3); // release some parsers to the pool
    for (int i = 6; i < 9; ++i)
        docs.push_back(JsonDocument::parse(QByteArray("{\"i\":") + QByteArray::number(i) + "}"));
    std::vector<qint64> seen;
    for (const auto &d : docs)
        seen.push_back(jsonInt(field(jsonMap(d.root(), "d"), "i"), "d.i"));
    EXPECT_EQ(seen, (std::vector<qint64>{3, 4, 5, 6, 7, 8}));
}

TEST(JsonDocumentTest, LeavesTheCallersBytesUntouched)
{
    const QByteArray original(R"({"a":"b"})");
    // QByteArray shares its buffer between copies, so a parser writing into the bytes or behind
    // them without detaching could change original as well.
    const QByteArray copy = original; // shared with the document's input
    const auto doc = JsonDocument::parse(copy);
    EXPECT_EQ(original, QByteArray(R"({"a":"b"})"));
    EXPECT_EQ(copy.size(), original.size());

    // Raw data without room behind it is copied before parsing.
    static const char raw[] = R"({"k":[true]})";
    // fromRawData wraps the array without copying, and the size leaves out the terminating zero:
    // sizeof is 13 for 12 characters of JSON.
    const auto fromRaw = JsonDocument::parse(QByteArray::fromRawData(raw, int(sizeof raw - 1)));
    const JsonArray k = jsonList(field(jsonMap(fromRaw.root(), "r"), "k"), "r.k");
    EXPECT_TRUE(jsonBool(k.at(0).value(), "r.k[0]"));
}

QString boostText(std::string_view json)
{
    // The document lives until the return expression is done, so its views are valid throughout
    // the conversion.
    const auto doc = JsonDocument::parse(json);
    return QString::fromStdString(boost::json::serialize(toBoostValue(doc.root())));
}

TEST(JsonConvertTest, CopiesEveryKindAndKeepsMemberOrder)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {R"({"z":1,"a":2,"m":3})", R"({"z":1,"a":2,"m":3})"},
        {R"({"n":null,"t":true,"f":false,"i":-5,"u":18446744073709551615,"d":2.5})",
         R"({"n":null,"t":true,"f":false,"i":-5,"u":18446744073709551615,"d":2.5E0})"},
        {R"({"s":"中文\n\"q\"\u0000end","e":"","nested":{"list":[1,[2,{"x":[]}],{}]}})",
         R"({"s":"中文\n\"q\"\u0000end","e":"","nested":{"list":[1,[2,{"x":[]}],{}]}})"},
        {R"([])", R"([])"},
        {R"("only")", R"("only")"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boostText(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(JsonConvertTest, CopiesOutliveTheDocumentAndMissingIsNull)
{
    // Declared outside the block so that it is read after doc is destroyed; a copy that still
    // referred to the document's text would fail here.
    boost::json::object details;
    {
        const auto doc = JsonDocument::parse(std::string_view(R"({"details":{"reason":"磁盘已满","codes":[1,2]}})"));
        details = toBoostObject(jsonMap(field(jsonMap(doc.root(), "e"), "details"), "e.details"));
    }
    EXPECT_EQ(details.at("reason").as_string(), "磁盘已满");
    EXPECT_EQ(details.at("codes").as_array().size(), 2u);
    EXPECT_TRUE(toBoostValue(JsonValue()).is_null());

    const auto doc = JsonDocument::parse(std::string_view("[1,\"a\"]"));
    const boost::json::array a = toBoostArray(jsonList(doc.root(), "a"));
    EXPECT_EQ(boost::json::serialize(a), "[1,\"a\"]");
}

} // namespace

// One object naming a member twice is refused wherever it stands, with the
// member's path; the same name in two objects is no duplicate.
TEST(JsonDocumentTest, RefusesDuplicateMemberNamesWithTheirPath)
{
    // Builds an object of 21 members, so that duplicates are also looked for in a wide object.
    // wideTwice branches off before "last" is added and ends with a second k7 instead.
    std::string wide = "{";
    for (int i = 0; i < 20; ++i)
        wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    const std::string wideTwice = wide + "\"k7\":0}";
    wide += "\"last\":0}";
    // Paths are built from the root: in the third case the second outer element, its first element
    // and member b give [1][0].b. The last case has quoted names only inside a string value, where
    // they are no members.
    const struct {
        std::string text;
        const char *path; // null: accepted
    } cases[] = {
        {R"({"id":"m1","id":"m2"})", "id"},
        {R"({"items":[{"id":1},{"id":2,"sender":{"id":"u","name":"a","id":"v"}}]})", "items[1].sender.id"},
        {R"([[{"a":1}],[{"b":1,"b":2}]])", "[1][0].b"},
        {wideTwice, "k7"},
        {wide, nullptr},
        {R"({"a":{"id":1},"b":{"id":1},"id":0})", nullptr},
        {R"({"text":"\"id\":1,\"id\":2"})", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.path) {
            EXPECT_NO_THROW((void)JsonBody::parse(std::string_view(c.text)));
            continue;
        }
        try {
            (void)JsonBody::parse(std::string_view(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const JsonFormatException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("字段 ") + QString::fromLatin1(c.path) + QStringLiteral(" 重复出现"));
        }
    }
}
