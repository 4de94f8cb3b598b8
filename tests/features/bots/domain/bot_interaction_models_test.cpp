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

Outcome fromText(const std::string &text)
{
    try {
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return BotInteractionItem::fromJson(jsonMap(doc.root(), "botInteraction"));
    } catch (const JsonFormatException &e) {
        return e.message();
    }
}

Outcome fromObject(const boost::json::object &o)
{
    try {
        return BotInteractionItem::fromJson(o);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
}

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
        boost::json::object o = valid;
        const boost::json::value change = boost::json::parse(patch);
        for (const auto &kv : change.as_object()) {
            if (kv.value().is_null() && kv.key() != "resolvedAt" && kv.key() != "payload")
                o.erase(kv.key());
            else
                o[kv.key()] = kv.value();
        }
        const Outcome direct = fromObject(o);
        const Outcome strict = fromText(boost::json::serialize(o));
        EXPECT_EQ(direct.index(), strict.index()) << name;
        if (direct.index() == 0 && strict.index() == 0) {
            EXPECT_EQ(std::get<0>(direct), std::get<0>(strict)) << name;
        } else if (direct.index() == 1 && strict.index() == 1) {
            EXPECT_EQ(std::get<1>(direct), std::get<1>(strict)) << name;
        }
    }
    const BotInteractionItem item = std::get<0>(fromObject(valid));
    EXPECT_EQ(item.command(), QStringLiteral("ctest"));
    EXPECT_TRUE(item.allowSessionOption());
    EXPECT_EQ(std::get<0>(fromObject([&] {
                  boost::json::object o = valid;
                  o["kind"] = "VOTE";
                  return o;
              }()))
                  .kind,
              BotInteractionKind::unknown);
}

} // namespace
} // namespace orvane::bots
