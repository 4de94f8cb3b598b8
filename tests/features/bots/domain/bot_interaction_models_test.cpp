// An interaction that arrives by realtime is read from the event's own object;
// it must give exactly what the strict reader gives for the same text: the
// same record, or the same failure naming the same first field.
#include "core/json/json_document.h"
#include "core/json/json_format_exception.h"
#include "core/json/json_readers.h"
#include "features/bots/domain/bot_interaction_models.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <variant>

namespace orvane::bots {
namespace {

using Outcome = std::variant<BotInteractionItem, QString>;

// Reads through the strict path: the text becomes a document and jsonMap hands its root to
// fromJson under the name "botInteraction". A format error is returned as its message; other
// exceptions pass through and fail the test.
Outcome fromText(const std::string &text)
{
    try {
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return BotInteractionItem::fromJson(jsonMap(doc.root(), "botInteraction"));
    } catch (const JsonFormatException &e) {
        return e.message();
    }
}

// Same result type as fromText, but the Boost object goes straight into fromJson, which has its
// own overload for it. The two outcomes can therefore be compared directly.
Outcome fromObject(const boost::json::object &o)
{
    try {
        return BotInteractionItem::fromJson(o);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
}

// Applies one change at a time to a valid interaction and reads the result both ways. The table
// mixes changes that are tolerated, such as an unknown kind, with ones that make reading fail.
TEST(BotInteractionReading, AnEventsObjectReadsAsItsTextDoes)
{
    const boost::json::object valid = boost::json::parse(R"({
        "id":"bi-1","orvaneId":"o1","botId":"b1","botUserId":"u-b1","botName":"Scout","targetUserId":"u1",
        "conversationId":"c1","kind":"APPROVAL","status":"PENDING","title":"运行测试",
        "payload":{"command":"ctest","cwd":"/w","allowSessionOption":true},
        "expiresAt":"2026-01-01T00:10:00Z","createdAt":"2026-01-01T00:00:00.250Z","resolvedAt":null})")
                                          .as_object();
    const std::vector<std::pair<const char *, const char *>> changes{
        {"as it is", "{}"},
        {"an unknown kind", R"({"kind":"VOTE"})"},
        {"an unknown status", R"({"status":"LATER"})"},
        {"no payload", R"({"payload":null})"},
        {"a payload that is a list", R"({"payload":[1]})"},
        {"a resolved time", R"({"status":"RESOLVED","resolvedAt":"2026-01-01T00:05:00Z"})"},
        {"a numeric id", R"({"id":7})"},
        {"no title", R"({"title":null})"},
        {"a numeric bot id", R"({"botId":3})"},
        {"a kind that is not text", R"({"kind":1})"},
        {"a bad expiry", R"({"expiresAt":"soon"})"},
        {"a bad creation time", R"({"createdAt":12})"},
        {"a bad resolved time", R"({"resolvedAt":"later"})"},
        {"a resolved time that is not text", R"({"resolvedAt":5})"},
    };
    for (const auto &[name, patch] : changes) {
        // A fresh copy per row keeps the changes from adding up.
        boost::json::object o = valid;
        const boost::json::value change = boost::json::parse(patch);
        for (const auto &kv : change.as_object()) {
            // A null in a change removes the key, except for resolvedAt and payload, where the
            // null itself is stored. So {"title":null} tests a missing title, while
            // {"payload":null} tests a payload that is present but null.
            if (kv.value().is_null() && kv.key() != "resolvedAt" && kv.key() != "payload")
                o.erase(kv.key());
            else
                o[kv.key()] = kv.value();
        }
        const Outcome direct = fromObject(o);
        // The text is made from the same patched object, so a difference between the outcomes can
        // only come from the readers.
        const Outcome strict = fromText(boost::json::serialize(o));
        // Index 0 is a record and 1 a failure message, so this checks that both readers accept or
        // both refuse.
        EXPECT_EQ(direct.index(), strict.index()) << name;
        // Contents are compared only when both sides hold the same alternative; std::get on the
        // wrong one would throw and hide the name of the failing row.
        if (direct.index() == 0 && strict.index() == 0) {
            EXPECT_EQ(std::get<0>(direct), std::get<0>(strict)) << name;
        } else if (direct.index() == 1 && strict.index() == 1) {
            EXPECT_EQ(std::get<1>(direct), std::get<1>(strict)) << name;
        }
    }
    const BotInteractionItem item = std::get<0>(fromObject(valid));
    EXPECT_EQ(item.command(), QStringLiteral("ctest"));
    EXPECT_TRUE(item.allowSessionOption());
    // The table above only shows that both readers agree on "VOTE". This pins down the result: the
    // interaction is accepted with the kind unknown.
    EXPECT_EQ(std::get<0>(fromObject([&] {
                  boost::json::object o = valid;
                  o["kind"] = "VOTE";
                  return o;
              }()))
                  .kind,
              BotInteractionKind::unknown);
}

// Builds a valid question and reads it with the given payload. A null pointer leaves the payload
// key out, while the text "null" stores a JSON null, so both cases can be tested.
BotInteractionItem withPayload(const char *payload)
{
    boost::json::object o = boost::json::parse(R"({
        "id":"bi-1","orvaneId":"o1","botId":"b1","botUserId":"u-b1","botName":"Scout","targetUserId":"u1",
        "conversationId":"c1","kind":"QUESTION","status":"PENDING","title":"t",
        "expiresAt":"2026-01-01T00:10:00Z","createdAt":"2026-01-01T00:00:00Z"})")
                                .as_object();
    if (payload)
        o["payload"] = boost::json::parse(payload);
    return BotInteractionItem::fromJson(o);
}

// Payload values are read leniently by the accessors, so a wrong payload never makes fromJson
// fail; each accessor falls back to its own default.
TEST(BotInteractionPayload, AnAbsentOrWrongPayloadGivesEveryDefault)
{
    // The cast gives the first entry the same type as the string literals; a bare nullptr would
    // keep the list's element type from being deduced. The last entry is an object whose values
    // are blank or of the wrong type.
    for (const char *payload : {static_cast<const char *>(nullptr), "null", "[1,2]", "\"x\"",
                                R"({"command":" \n ","engine":"  ","toolName":7,"summary":null,"category":5,
                                    "allowSessionOption":1,"allowFreeText":"false","questions":{"id":"q"}})"}) {
        const BotInteractionItem item = withPayload(payload);
        const std::string name = payload ? payload : "missing";
        EXPECT_EQ(item.command(), std::nullopt) << name;
        EXPECT_EQ(item.cwd(), std::nullopt) << name;
        EXPECT_EQ(item.engine(), QStringLiteral("agent")) << name;
        EXPECT_EQ(item.toolName(), QString()) << name;
        EXPECT_EQ(item.summary(), QString()) << name;
        EXPECT_EQ(item.planMarkdown(), QString()) << name;
        EXPECT_EQ(item.category(), BotApprovalCategory::tool) << name;
        EXPECT_FALSE(item.allowSessionOption()) << name;
        // The text "false" is not the literal false, so free text stays allowed. In the same
        // payload the number 1 is not the literal true, so the session option stays off.
        EXPECT_TRUE(item.allowFreeText()) << name;
        EXPECT_TRUE(item.questions().isEmpty()) << name;
    }
}

// The two flags have opposite defaults: allowSessionOption needs a literal true to turn on, and
// allowFreeText a literal false to turn off. This payload gives both, so both leave their default.
TEST(BotInteractionPayload, ValuesAreTrimmedAndOnlyExactLiteralsCount)
{
    const BotInteractionItem item = withPayload(R"({"command":"  ctest -j4 \n","cwd":"\t/w ","engine":" codex ",
        "filePath":" a.txt","diffPreview":"\n+x\n","category":"network","allowSessionOption":true,"allowFreeText":false})");
    EXPECT_EQ(item.command(), QStringLiteral("ctest -j4"));
    EXPECT_EQ(item.cwd(), QStringLiteral("/w"));
    EXPECT_EQ(item.engine(), QStringLiteral("codex"));
    EXPECT_EQ(item.filePath(), QStringLiteral("a.txt"));
    EXPECT_EQ(item.diffPreview(), QStringLiteral("+x"));
    EXPECT_EQ(item.category(), BotApprovalCategory::network);
    EXPECT_TRUE(item.allowSessionOption());
    EXPECT_FALSE(item.allowFreeText());
    // The category's wire value is matched exactly, case included.
    EXPECT_EQ(withPayload(R"({"category":"Command"})").category(), BotApprovalCategory::tool);
    // Unlike the text fields, the category is not trimmed: one leading space is enough to make it
    // fall back to tool.
    EXPECT_EQ(withPayload(R"({"category":" command"})").category(), BotApprovalCategory::tool);
}

// Of five entries two survive. The number 3, q2 without a question text and q3 with an option that
// is not an object are dropped whole, and their neighbours are kept.
TEST(BotInteractionPayload, ABadQuestionLosesOnlyItself)
{
    const BotInteractionItem item = withPayload(R"({"questions":[
        3,
        {"id":"q1","question":"哪个？","multiSelect":"true","options":[{"label":"A"},{"label":"B","description":"b"}]},
        {"id":"q2"},
        {"id":"q3","question":"选项不是对象","options":["A"]},
        {"id":"q4","question":"选项不是列表","options":"A,B","header":"头","multiSelect":true}]})");
    const QList<BotQuestionItem> questions = item.questions();
    // Stops here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].id, QStringLiteral("q1"));
    EXPECT_FALSE(questions[0].multiSelect);
    ASSERT_EQ(questions[0].options.size(), 2);
    EXPECT_EQ(questions[0].options[1].description, QStringLiteral("b"));
    EXPECT_EQ(questions[1].id, QStringLiteral("q4"));
    // Options that are not a list count as no options and the question stays, whereas q3, a list
    // with a bad element, lost the whole question.
    EXPECT_TRUE(questions[1].options.isEmpty());
    EXPECT_TRUE(questions[1].multiSelect);
    EXPECT_EQ(questions[1].header, QStringLiteral("头"));
}

} // namespace
} // namespace orvane::bots
