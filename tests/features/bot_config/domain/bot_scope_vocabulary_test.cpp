// The shared vocabulary: scope labels, the blocked hints of the tool
// categories, a duty row's subtitle and the duty sheet's checks.
#include "features/bot_config/domain/bot_scope_vocabulary.h"

#include <QHash>
#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

using namespace bots;

TEST(BotScopeVocabulary, LabelsAndTheLocalBridgeOffer)
{
    // The bridge offer further down is five scopes shorter than this full list. A scope added to
    // the vocabulary changes the first count, and the second too if a bridge may have it.
    EXPECT_EQ(botScopeDescriptors().size(), 16);
    EXPECT_EQ(botScopeDisplayLabel(QStringLiteral("chat:send")), QStringLiteral("发送大厅消息"));
    // An unknown scope is shown by its id, so a scope that this client does not know still has a
    // readable row.
    EXPECT_EQ(botScopeDisplayLabel(QStringLiteral("x:y")), QStringLiteral("x:y"));
    EXPECT_EQ(localBridgeScopeDescriptors().size(), 11);
}

TEST(BotScopeVocabulary, BlockedHintsOfTheToolCategories)
{
    // Tasks and schedules depend on the same scope and share a hint. Moderation is met by any one
    // of several scopes, so its hint names none.
    const QHash<QString, QString> expected{
        {QStringLiteral("chat"), QStringLiteral("需先开启「读取大厅消息」")},
        {QStringLiteral("tasks"), QStringLiteral("需先开启「查看任务与记录」")},
        {QStringLiteral("schedules"), QStringLiteral("需先开启「查看任务与记录」")},
        {QStringLiteral("blueprints"), QStringLiteral("需先开启「查看蓝图模板」")},
        {QStringLiteral("recap"), QStringLiteral("需先开启「讨论整理」")},
        {QStringLiteral("moderation"), QStringLiteral("需先开启任一治理权限")},
        {QStringLiteral("sandbox"), QStringLiteral("需先开启「使用云沙箱」")},
    };
    // The loop runs over the real categories, not over the table. An id without an entry is
    // compared with an empty text, so a new category that has a hint fails until it is added
    // above.
    for (const BotToolCategoryDef &d : botToolCategories())
        EXPECT_EQ(toolCategoryBlockedHint(d), expected.value(d.id)) << d.id.toStdString();
}

TEST(BotDutySheet, SubtitlesAndConfirmation)
{
    const BotDutyConfigs none;
    EXPECT_EQ(dutySubtitle(BotDuty::discussionRecap, true, none), QStringLiteral("全员可启停 · 文件归档 + 摘要"));
    // A join review that is switched on without rules asks for them; switched off it only
    // describes itself.
    EXPECT_EQ(dutySubtitle(BotDuty::joinReview, true, none), QStringLiteral("请点击补充审核标准"));
    EXPECT_EQ(dutySubtitle(BotDuty::joinReview, false, none), QStringLiteral("新申请自动按规则审核"));

    DutySheetChoices choices = dutySheetChoices(BotDuty::joinReview, none);
    choices.rules = QStringLiteral("   ");
    EXPECT_EQ(confirmDutySheet(BotDuty::joinReview, none, choices).rulesError,
              QStringLiteral("请先点选常用模板或填写审核标准"));
    choices.rules = QString(1001, QLatin1Char('x'));
    EXPECT_EQ(confirmDutySheet(BotDuty::joinReview, none, choices).rulesError,
              QStringLiteral("标准内容不能超过 1000 字"));
    // 1002 characters as typed, 1000 after trimming: the limit applies to the trimmed text, which
    // is also what is saved.
    choices.rules = QLatin1Char(' ') + QString(1000, QLatin1Char('x')) + QLatin1Char(' ');
    // A second duty is already configured, to show that confirming one leaves the other alone.
    BotDutyConfigs withRecap;
    withRecap.discussionRecap = DiscussionRecapDutyConfig{RecapTriggerPermission::managersOnly,
                                                          RecapOutputMode::summaryOnly, QStringLiteral("r")};
    const auto saved = confirmDutySheet(BotDuty::joinReview, withRecap, choices).configs;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->joinReview->rules.size(), 1000);
    EXPECT_EQ(saved->discussionRecap, withRecap.discussionRecap); // only this duty is replaced
    EXPECT_EQ(dutySubtitle(BotDuty::joinReview, true, *saved), QStringLiteral("已设标准 · 留给店主人工审"));

    // Recap rules are optional.
    DutySheetChoices recap = dutySheetChoices(BotDuty::discussionRecap, none);
    // The untouched choices are confirmed with empty rules, which the join review refuses.
    const auto r = confirmDutySheet(BotDuty::discussionRecap, none, recap).configs;
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->discussionRecap->rules, QString());
}

TEST(BotDutySheet, CompactThresholdSnapsAndReads)
{
    EXPECT_EQ(compactThresholdPercent(0.3), QStringLiteral("30%"));
    EXPECT_EQ(compactThresholdPercent(0.55), QStringLiteral("55%"));
    // 0.52 goes to the step at 0.5, while 0.9 lies beyond the upper end of the slider and is held
    // at 0.7.
    EXPECT_DOUBLE_EQ(snapCompactThreshold(0.52), 0.5);
    EXPECT_DOUBLE_EQ(snapCompactThreshold(0.9), 0.7);
}

} // namespace
} // namespace orvane::botconfig
