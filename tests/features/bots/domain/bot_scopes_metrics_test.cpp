/*
 * Checks the tolerant reading, writing and display of a bot's runtime metrics, and the rules that
 * tie duties, scopes and tool categories together. The metrics tests go through a small helper
 * that parses text and calls tryParse, whose empty result means there is nothing worth keeping.
 * The duty tests work out which scopes a duty needs under its configuration, then prune a scope
 * list after that configuration changes. The last test covers the written configuration and which
 * tool categories may be chosen.
 */
#include "features/bots/api/bot_runtime_metrics.h"
#include "features/bots/api/bot_tool_categories.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::bots {
namespace {

// The text must be valid JSON, because Boost's parse throws otherwise. Only values of the wrong
// shape get as far as tryParse and its empty result.
std::optional<BotRuntimeMetrics> metrics(std::string_view json)
{
    return BotRuntimeMetrics::tryParse(boost::json::parse(json));
}

// Zero token counts alone count as no metrics, but a cache hit ratio of 0 is a real measurement
// and is kept.
TEST(BotRuntimeMetricsTest, TolerantReading)
{
    EXPECT_FALSE(metrics(R"({"contextWindowTokens":0,"contextUsedTokens":0})"));
    EXPECT_TRUE(metrics(R"({"lastCacheHitRatio":0})"));
    EXPECT_FALSE(metrics("[1]"));
    EXPECT_FALSE(metrics("null"));
    // Traces the derived values: 5000 of 10000 tokens is a ratio of 0.5. The default compaction
    // threshold is 0.4, and 0.5 / 0.4 = 1.25 is capped at 1.0 for the ring.
    const auto half = metrics(R"({"contextUsedTokens":5000,"contextWindowTokens":10000})");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->contextRatio, 0.5);
    EXPECT_EQ(half->compactionThresholdRatio, 0.4);
    EXPECT_EQ(half->ringProgress, 1.0);
    // The threshold is clamped between 0.1 and 1.0, so 0.05 is raised and 3 is lowered.
    EXPECT_EQ(metrics(R"({"contextWindowTokens":10,"compactionThresholdRatio":0.05})")->compactionThresholdRatio, 0.1);
    EXPECT_EQ(metrics(R"({"contextWindowTokens":10,"compactionThresholdRatio":3})")->compactionThresholdRatio, 1.0);
    EXPECT_EQ(metrics(R"({"lastCacheHitRatio":1.2})")->lastCacheHitRatio, 1.0);
    EXPECT_EQ(metrics(R"({"contextWindowTokens":10,"contextUsedTokens":"7"})")->contextUsedTokens, 0);
    // Fractions round to the nearest whole token. This also shows that used tokens alone, without
    // a window size, are enough for a result.
    EXPECT_EQ(metrics(R"({"contextUsedTokens":1234.5})")->contextUsedTokens, 1235);
    EXPECT_EQ(metrics(R"({"contextWindowTokens":10,"ringProgress":2})")->ringProgress, 1.0);
    // A negative count becomes 0 before the ratio is computed, so the ratio cannot go below zero.
    const auto negative = metrics(R"({"contextWindowTokens":100,"contextUsedTokens":-5})");
    EXPECT_EQ(negative->contextUsedTokens, 0);
    EXPECT_EQ(negative->contextRatio, 0.0);
    // An unreadable time costs only the time; the rest of the metrics stays.
    EXPECT_FALSE(metrics(R"({"contextWindowTokens":10,"updatedAt":"later"})")->updatedAt);
}

// Compares the first reading with the reading of what it wrote, not with the original text. Values
// adjusted on the first read must therefore come through the second unchanged.
TEST(BotRuntimeMetricsTest, RoundTrip)
{
    for (const char *json : {R"({"contextUsedTokens":1,"contextWindowTokens":200,"turnCount":3,
                                 "cumulativeInputTokens":-4,"updatedAt":"2026-03-01T08:15:30.123456Z"})",
                             R"({"contextWindowTokens":9,"lastCacheHitRatio":0.25,"cumulativeCacheHitRatio":0.5,
                                 "updatedAt":"2026-03-01T08:15:30Z"})"}) {
        SCOPED_TRACE(json);
        const auto first = metrics(json);
        ASSERT_TRUE(first);
        const boost::json::object written = first->toJson();
        EXPECT_EQ(BotRuntimeMetrics::tryParse(written), first);
        // The first text has no lastCacheHitRatio, yet the key must be written for both.
        EXPECT_TRUE(written.contains("lastCacheHitRatio"));
    }
    const auto noHits = metrics(R"({"contextWindowTokens":9})");
    // A missing cumulative ratio is written as null, while a missing time is left out completely.
    EXPECT_TRUE(noHits->toJson().at("cumulativeCacheHitRatio").is_null());
    EXPECT_FALSE(noHits->toJson().contains("updatedAt"));
    EXPECT_EQ(boost::json::value_to<std::string>(
                  metrics(R"({"contextWindowTokens":9,"updatedAt":"2026-03-01T08:15:30Z"})")->toJson().at("updatedAt")),
              "2026-03-01T08:15:30.000Z");
}

TEST(BotRuntimeMetricsTest, ShortTokens)
{
    // Exact multiples have no decimal (1000 gives 1K), others below 100000 have one (1049 gives
    // 1.0K), and from 100000 on thousands are whole. The unit is chosen before rounding, so 999999
    // becomes 1000K and not 1M.
    const std::pair<qint64, const char *> rows[] = {
        {999, "999"},
        {1000, "1K"},
        {1049, "1.0K"},
        {1250, "1.3K"},
        {12345, "12.3K"},
        {99999, "100.0K"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1500000, "1.5M"},
        {123456789, "123.5M"},
        {-5, "-5"},
        // ties are decided on the binary value: 1.15 is stored just below it
        {1150, "1.1K"},
        {1750, "1.8K"},
    };
    for (const auto &[n, text] : rows)
        EXPECT_EQ(BotRuntimeMetrics::formatTokensShort(n).toStdString(), text) << n;
}

// Required scopes depend on the duty's configuration. Without one, report moderation needs message
// deletion but not muting, and the recap needs five scopes, which a summary-only output reduces to
// three.
TEST(BotDutyScopes, ResolveAndPrune)
{
    BotDutyConfigs none;
    EXPECT_EQ(resolveDutyRequiredScopes(BotDuty::reportModeration, none),
              (QStringList{"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports",
                           "moderation:delete_message"}));
    BotDutyConfigs summary;
    summary.discussionRecap =
        DiscussionRecapDutyConfig{RecapTriggerPermission::allMembers, RecapOutputMode::summaryOnly, {}};
    EXPECT_EQ(resolveDutyRequiredScopes(BotDuty::discussionRecap, summary),
              (QStringList{"orvanes:read", "chat:read", "chat:send"}));
    EXPECT_EQ(resolveDutyRequiredScopes(BotDuty::discussionRecap, none).size(), 5);

    struct Row {
        const char *name;
        QStringList scopes;
        QList<BotDuty> before, after;
        std::optional<ReportModerationMaxAction> actionBefore, actionAfter;
        QStringList expected;
    };
    // A scope is removed when the duties needed it before and no longer do. Lowering to a warning
    // drops deletion and muting. In the last row join review never needed mute_member, so that one
    // was chosen by hand and survives.
    const Row rows[] = {
        {"lowering to warn",
         {"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports", "moderation:delete_message",
          "moderation:mute_member"},
         {BotDuty::reportModeration},
         {BotDuty::reportModeration},
         ReportModerationMaxAction::recallAndMute,
         ReportModerationMaxAction::warn,
         {"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports"}},
        {"join review off",
         {"orvanes:read", "moderation:review_join_requests"},
         {BotDuty::joinReview},
         {},
         std::nullopt,
         std::nullopt,
         {"orvanes:read"}},
        {"hand-chosen moderation scope not required before survives",
         {"chat:read", "moderation:mute_member", "moderation:review_join_requests"},
         {BotDuty::joinReview},
         {},
         std::nullopt,
         std::nullopt,
         {"chat:read", "moderation:mute_member"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        BotDutyConfigs before, after;
        // Without an action the configuration stays unset, which is not the same as a
        // configuration holding a default action.
        if (row.actionBefore)
            before.reportModeration = ReportModerationDutyConfig{*row.actionBefore, {}};
        if (row.actionAfter)
            after.reportModeration = ReportModerationDutyConfig{*row.actionAfter, {}};
        QStringList scopes = row.scopes;
        // Works on the list in place. The new configuration and duties come before the old ones in
        // the arguments; swapped, the call would compare in the wrong direction.
        pruneDutyManagedScopes(scopes, after, row.after, before, row.before);
        EXPECT_EQ(scopes, row.expected);
    }
}

TEST(BotDutyScopes, ConfigJsonAndCategories)
{
    // Only the middle of the three duties is configured, so only joinReview is written; the unset
    // ones do not appear as null. The rules are trimmed on the way out.
    const boost::json::object written =
        BotDutyConfigs{std::nullopt, JoinReviewDutyConfig{JoinReviewUncertainAction::autoReject, "  be kind \n"},
                       std::nullopt}
            .toJson();
    EXPECT_EQ(boost::json::serialize(written), R"({"joinReview":{"uncertainAction":"AUTO_REJECT","rules":"be kind"}})");

    const BotToolCategoryDef *moderation = nullptr, *recap = nullptr;
    for (const BotToolCategoryDef &c : botToolCategories()) {
        if (c.id == "moderation")
            moderation = &c;
        if (c.id == "recap")
            recap = &c;
    }
    // Both pointers stay null if a category is missing, so the test has to stop here before using
    // them.
    ASSERT_TRUE(moderation && recap);
    // Moderation needs one of its own scopes besides chat:read, while the recap is unlocked by its
    // duty and not by a scope.
    EXPECT_FALSE(moderation->canSelect({"chat:read"}, {}));
    EXPECT_TRUE(moderation->canSelect({"chat:read", "moderation:handle_reports"}, {}));
    EXPECT_FALSE(recap->canSelect({"chat:read"}, {}));
    EXPECT_TRUE(recap->canSelect({"chat:read"}, {BotDuty::discussionRecap}));
    EXPECT_EQ(supportedBotToolCategories(BotBridgeMode::localDirect).size(), 1);
    QStringList bridge;
    for (const auto &c : supportedBotToolCategories(BotBridgeMode::localBridge))
        bridge.append(c.id);
    // The order is compared as well as the contents.
    EXPECT_EQ(bridge, (QStringList{"chat", "tasks", "blueprints", "schedules"}));
    EXPECT_EQ(botToolCategoryLabel("tasks"), "任务协作");
    // An unknown id is returned as its own label, so there is still a text to show.
    EXPECT_EQ(botToolCategoryLabel("zzz"), "zzz");
}

} // namespace
} // namespace orvane::bots
