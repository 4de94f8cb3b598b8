// The detail page's permissions, tools and duties against the fake service:
// a duty that needs its sheet before it is on, the sheet's checks, and tool
// categories that follow the scopes and duties (refusals and prunes in the
// error tone).
#include "bot_detail_fixture.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using botconfig::BotDutyConfigSheetController;

TEST_F(BotDetailPageTest, ADutyWithoutRulesIsOnOnlyOnceItsSheetIsConfirmed)
{
    OrvaneBotDetailController *c = openBot(addBot("Relay", "EXTERNAL"));
    BotDutyConfigSheetController *sheet = c->capabilities()->dutySheet();
    QSignalSpy asked(c->capabilities(), &botconfig::BotDetailCapabilitiesController::dutySheetRequested);

    c->capabilities()->toggleDuty(QStringLiteral("JOIN_REVIEW"), true);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_FALSE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    EXPECT_EQ(sheet->title(), bots::botDutyLabel(bots::BotDuty::joinReview) + QStringLiteral("标准"));
    EXPECT_EQ(sheet->confirmLabel(), QStringLiteral("确定并开启"));
    EXPECT_EQ(sheet->optionLabels(), QStringList{QStringLiteral("信息不足或拿不准时")});
    ASSERT_EQ(sheet->firstOptions().size(), 2);
    EXPECT_EQ(sheet->firstOptions()[0].key, QStringLiteral("duty-join-uncertain-ESCALATE_TO_OWNER"));
    EXPECT_TRUE(sheet->firstOptions()[0].selected);

    // Blank rules keep the sheet open; a template fills them and clears the error.
    sheet->setRules(QStringLiteral("   "));
    EXPECT_FALSE(sheet->confirm());
    EXPECT_EQ(sheet->rulesError(), QStringLiteral("请先点选常用模板或填写审核标准"));
    EXPECT_FALSE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    QSignalSpy replaced(sheet, &BotDutyConfigSheetController::rulesReplaced);
    sheet->applyPreset(0);
    EXPECT_TRUE(sheet->rulesError().isEmpty());
    EXPECT_EQ(replaced.count(), 1);
    sheet->choose(0, QStringLiteral("AUTO_REJECT"));
    EXPECT_TRUE(sheet->firstOptions()[1].selected);
    ASSERT_TRUE(sheet->confirm());
    EXPECT_TRUE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    EXPECT_TRUE(c->capabilities()->view().scopes.contains(QStringLiteral("moderation:review_join_requests")));
    EXPECT_EQ(c->form().dutyConfigs.joinReview->uncertainAction, bots::JoinReviewUncertainAction::autoReject);

    // The moderation tools need a moderation scope, which the duty granted.
    c->capabilities()->toggleToolCategory(QStringLiteral("moderation"));
    EXPECT_TRUE(c->capabilities()->view().toolCategories.contains(QStringLiteral("moderation")));
    EXPECT_TRUE(errorToasts.isEmpty()) << errorToasts.join('\n').toStdString();

    // Off: the duty's moderation scope goes, and the category with it, said in the error tone.
    c->capabilities()->toggleDuty(QStringLiteral("JOIN_REVIEW"), false);
    EXPECT_FALSE(c->capabilities()->view().scopes.contains(QStringLiteral("moderation:review_join_requests")));
    EXPECT_FALSE(c->capabilities()->view().toolCategories.contains(QStringLiteral("moderation")));
    EXPECT_EQ(errorToasts, QStringList{QStringLiteral("已取消缺少权限的工具类别：治理审核")});

    // Configured once, it switches on again without the sheet.
    c->capabilities()->toggleDuty(QStringLiteral("JOIN_REVIEW"), true);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(c->capabilities()->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    // A tap on the row of an active duty opens its sheet to save its rules.
    c->capabilities()->configureDuty(QStringLiteral("JOIN_REVIEW"));
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(sheet->confirmLabel(), QStringLiteral("保存标准"));
}

TEST_F(BotDetailPageTest, CategoriesThatAreNotReadyAreRefusedByWhatTheyNeed)
{
    OrvaneBotDetailController *c = openBot(
        addBot("Relay", "EXTERNAL", {{"scopes", boost::json::array{}}, {"toolCategories", boost::json::array{}}}));
    c->capabilities()->toggleToolCategory(QStringLiteral("recap"));
    c->capabilities()->toggleToolCategory(QStringLiteral("moderation"));
    c->capabilities()->toggleToolCategory(QStringLiteral("blueprints"));
    EXPECT_TRUE(c->capabilities()->view().toolCategories.isEmpty());
    EXPECT_EQ(errorToasts,
              (QStringList{QStringLiteral("请先开启：「讨论整理」职责"), QStringLiteral("请先开启：任一治理权限"),
                           QStringLiteral("请先开启：查看蓝图模板")}));

    // A selected category loses a required scope: it goes in the same tap.
    errorToasts.clear();
    c->capabilities()->toggleScope(QStringLiteral("blueprints:read"));
    c->capabilities()->toggleToolCategory(QStringLiteral("blueprints"));
    ASSERT_TRUE(c->capabilities()->view().toolCategories.contains(QStringLiteral("blueprints")));
    c->capabilities()->toggleScope(QStringLiteral("blueprints:read"));
    EXPECT_FALSE(c->capabilities()->view().toolCategories.contains(QStringLiteral("blueprints")));
    EXPECT_EQ(errorToasts.size(), 1);
    EXPECT_TRUE(errorToasts.first().startsWith(QStringLiteral("已取消缺少权限的工具类别：")));
}

} // namespace
} // namespace orvane::test
