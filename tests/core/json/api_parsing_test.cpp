/*
 * Checks how a response body becomes a model, and how each failure on that path looks to the
 * caller. A body is parsed into a JsonDocument, its root view goes to parseApiObject or
 * parseApiObjectList with readTask as reader, and a format failure comes out as an ApiException.
 * The cached-body helpers wrap the same call but turn failures into an empty optional. Views point
 * into the document, so each test keeps the document alive for as long as a view is read.
 */
#include "core/json/api_parsing.h"
#include "core/json/json_document.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;

namespace {

struct Task {
    QString id;
    QString title;
};

// The paths in failure messages are the labels given here, not derived from the JSON. Braced
// initialisation runs left to right, so when both members are bad the id is the one reported.
Task readTask(JsonObject o)
{
    return {jsonString(field(o, "id"), "task.id"), jsonString(field(o, "title"), "task.title")};
}

// Runs fn and returns the ApiException it throws (failing the test otherwise).
template <typename Fn> ApiException apiErrorOf(Fn fn)
{
    try {
        fn();
    } catch (const ApiException &e) {
        // Returned by value so that callers can inspect it after the handler has ended. The copy
        // is a plain ApiException, without anything a derived thrown type adds.
        return e;
    }
    // ADD_FAILURE marks the test failed without returning, so a value-returning function can use
    // it; the empty exception below only satisfies the return type.
    ADD_FAILURE() << "no ApiException";
    return ApiException(QString(), QString());
}

TEST(ParseApiObject, ReadsTheDataMember)
{
    const auto doc = JsonDocument::parse(std::string_view(R"({"id":"t1","title":"写周报"})"));
    const Task t = parseApiObject(doc.root(), readTask);
    EXPECT_EQ(t.id, QStringLiteral("t1"));
    EXPECT_EQ(t.title, QStringLiteral("写周报"));
}

TEST(ParseApiObject, FormatFailureBecomesInvalidResponse)
{
    struct Case {
        const char *body; // nullptr: no body at all
        const char *message;
    };
    const Case cases[] = {
        {R"({"id":"t1","title":5})", "服务端返回的数据格式异常：字段 task.title 应为字符串，实际为 整数"},
        {R"([])", "服务端返回的数据格式异常：字段 data 应为对象，实际为 数组"},
        {R"(null)", "服务端返回的数据格式异常：字段 data 应为对象，实际为 null"},
        {nullptr, "服务端返回的数据格式异常：字段 data 应为对象，实际为 null"},
    };
    for (const Case &c : cases) {
        // Declared outside the if because body is a view into it; a document local to that branch
        // would be gone before parseApiObject reads it.
        std::optional<JsonDocument> doc;
        if (c.body)
            doc.emplace(JsonDocument::parse(std::string_view(c.body)));
        // A default JsonValue stands for a response without a body, and it must give the same
        // message as a literal null.
        const JsonValue body = doc ? doc->root() : JsonValue();
        const ApiException e = apiErrorOf([&] { parseApiObject(body, readTask); });
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_FALSE(e.httpStatus());
        EXPECT_FALSE(e.requestId());
        EXPECT_FALSE(e.details());
        EXPECT_FALSE(e.isNetwork());
    }
}

TEST(ParseApiObject, KeepsTheReadersFailureAsTheCause)
{
    const auto doc = JsonDocument::parse(std::string_view(R"({"id":1})"));
    try {
        parseApiObject(doc.root(), readTask);
        FAIL() << "no exception";
    } catch (const ApiException &e) {
        // Caught by reference rather than through apiErrorOf, whose copy would lose the nested
        // cause. rethrow_if_nested simply returns when there is none, and then the FAIL after it
        // is reached.
        try {
            std::rethrow_if_nested(e);
            FAIL() << "no nested cause";
        } catch (const JsonFormatException &cause) {
            EXPECT_EQ(cause.message(), QStringLiteral("字段 task.id 应为字符串，实际为 整数"));
        }
    }
}

TEST(ParseApiObject, OtherFailuresPassThroughUnchanged)
{
    const auto doc = JsonDocument::parse(std::string_view(R"({})"));
    auto throwing = [](JsonObject) -> int { throw std::out_of_range("model rule"); };
    EXPECT_THROW(parseApiObject(doc.root(), throwing), std::out_of_range);
    // An ApiException from the reader keeps its own code, TASK_FROZEN, and is not wrapped as
    // INVALID_RESPONSE.
    auto apiThrowing = [](JsonObject) -> int { throw ApiException("TASK_FROZEN", "x"); };
    EXPECT_EQ(apiErrorOf([&] { parseApiObject(doc.root(), apiThrowing); }).code(), QStringLiteral("TASK_FROZEN"));
}

TEST(ParseApiObjectList, UsesTheFieldInElementPaths)
{
    const auto doc =
        JsonDocument::parse(std::string_view(R"({"items":[{"id":"b","title":"B"},{"id":"c","title":"C"},[]]})"));
    const auto page = jsonMap(doc.root(), "page");

    JsonDocument listDoc = JsonDocument::parse(std::string_view(R"([{"id":"a","title":"A"},{"id":"b","title":"B"}])"));
    const QList<Task> tasks = parseApiObjectList(listDoc.root(), readTask);
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[1].id, QStringLiteral("b"));

    // Elements 0 and 1 read well and the empty array at index 2 fails, hence items[2]. Without the
    // third argument the list is called data, as the next check shows.
    const ApiException e = apiErrorOf([&] { parseApiObjectList(field(page, "items"), readTask, "items"); });
    EXPECT_EQ(e.message(), QStringLiteral("服务端返回的数据格式异常：字段 items[2] 应为对象，实际为 数组"));

    const ApiException notList = apiErrorOf([&] { parseApiObjectList(doc.root(), readTask); });
    EXPECT_EQ(notList.message(), QStringLiteral("服务端返回的数据格式异常：字段 data 应为数组，实际为 对象"));
}

// What a repository's peek does with a cached body kept as JSON text.
std::optional<Task> peekTask(const std::optional<QByteArray> &cached)
{
    // Parsing happens inside the callback, so text that is not JSON ends as nothing cached too.
    // The Task holds its own strings and may outlive doc.
    return parseCached(cached, [](const QByteArray &bytes) {
        const auto doc = JsonDocument::parse(bytes);
        return parseApiObject(doc.root(), readTask);
    });
}

TEST(ParseCached, AnyFailureCountsAsNothingCached)
{
    EXPECT_FALSE(peekTask(std::nullopt));
    EXPECT_FALSE(peekTask(QByteArray(R"({"id":"t1"})"))); // reader fails
    EXPECT_FALSE(peekTask(QByteArray("<html>")));         // not JSON
    const auto hit = peekTask(QByteArray(R"({"id":"t1","title":"T"})"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->title, QStringLiteral("T"));

    // The same body through parseApiObject raises INVALID_RESPONSE.
    const auto doc = JsonDocument::parse(std::string_view(R"({"id":"t1"})"));
    EXPECT_EQ(apiErrorOf([&] { parseApiObject(doc.root(), readTask); }).code(), QStringLiteral("INVALID_RESPONSE"));
}

TEST(ParseCached, ParsedBodyNullOrMissingIsNoBody)
{
    const auto doc = JsonDocument::parse(std::string_view(R"({"n":null,"v":{"id":"x","title":"y"}})"));
    const auto o = jsonMap(doc.root(), "o");
    int calls = 0;
    auto parse = [&](JsonValue body) {
        ++calls;
        return parseApiObject(body, readTask).id;
    };
    EXPECT_FALSE(parseCached(field(o, "n"), parse));
    EXPECT_FALSE(parseCached(field(o, "absent"), parse));
    // An empty result alone could also mean that the callback threw; the counter shows it was not
    // run for null or missing.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(parseCached(field(o, "v"), parse), std::optional<QString>(QStringLiteral("x")));
}

TEST(PeekSafely, FailureOrNothingGivesNothing)
{
    EXPECT_EQ(peekSafely([] { return 7; }), std::optional<int>(7));
    // A callable that already returns an optional gives that same optional, not one nested in
    // another.
    EXPECT_EQ(peekSafely([]() -> std::optional<int> { return std::nullopt; }), std::nullopt);
    EXPECT_EQ(peekSafely([]() -> std::optional<int> { return 3; }), std::optional<int>(3));
    EXPECT_EQ(peekSafely([]() -> int { throw ApiException("INVALID_RESPONSE", "x"); }), std::nullopt);
    // An int is not a std::exception, so this holds only if every thrown type is caught.
    EXPECT_EQ(peekSafely([]() -> int { throw 42; }), std::nullopt);
}

} // namespace
