/*
 * Supplies the texts and small rules behind the scope rows, the duty sheet and the compaction
 * slider. A duty's stored configuration is flattened into sheet choices, edited by the user, then
 * checked and written back into a copy, so nothing here changes its input. Scope labels come from
 * one static table, which the blocked hint of a tool category also reads. The functions keep no
 * state between calls apart from that table.
 */
#include "features/bot_config/domain/bot_scope_vocabulary.h"

#include <algorithm>
#include <cmath>

namespace orvane::botconfig {

using namespace bots;

const QList<BotScopeDescriptor> &botScopeDescriptors()
{
    // Each row is scope, label, defaultAtCreation, sensitive, generalCapability, matched by
    // position. The flags are independent: tasks:confirm_action is both a creation default and
    // sensitive, while blueprints:read is neither.
    static const QList<BotScopeDescriptor> table{
        {QStringLiteral("orvanes:read"), QStringLiteral("查看岚驿与成员"), true, false, true},
        {QStringLiteral("chat:read"), QStringLiteral("读取大厅消息"), true, false, true},
        {QStringLiteral("chat:send"), QStringLiteral("发送大厅消息"), true, false, true},
        {QStringLiteral("tasks:read"), QStringLiteral("查看任务与记录"), true, false, true},
        {QStringLiteral("attachments:read"), QStringLiteral("读取图片与附件"), true, false, true},
        {QStringLiteral("attachments:write"), QStringLiteral("上传文件与图片"), true, false, true},
        {QStringLiteral("tasks:write"), QStringLiteral("创建与编辑任务"), true, false, true},
        {QStringLiteral("tasks:confirm_action"), QStringLiteral("确认前置与执行条目"), true, true, true},
        {QStringLiteral("schedules:write"), QStringLiteral("管理周期任务"), false, true, true},
        {QStringLiteral("blueprints:read"), QStringLiteral("查看蓝图模板"), false, false, true},
        {QStringLiteral("blueprints:write"), QStringLiteral("创建与编辑蓝图"), false, false, true},
        {QStringLiteral("sandbox:use"), QStringLiteral("使用云沙箱"), false, true, true},
        {QStringLiteral("moderation:delete_message"), QStringLiteral("撤回违规消息"), false, true, false},
        {QStringLiteral("moderation:mute_member"), QStringLiteral("禁言与解禁成员"), false, true, false},
        {QStringLiteral("moderation:review_join_requests"), QStringLiteral("审批入驿申请"), false, true, false},
        {QStringLiteral("moderation:handle_reports"), QStringLiteral("处理成员举报"), false, true, false},
    };
    return table;
}

QList<BotScopeDescriptor> localBridgeScopeDescriptors()
{
    // Twelve rows are general; dropping sandbox:use leaves eleven, still in table order. The
    // exclusion is by id because no flag in the row expresses it.
    QList<BotScopeDescriptor> out;
    for (const BotScopeDescriptor &d : botScopeDescriptors())
        if (d.generalCapability && d.scope != QLatin1String("sandbox:use"))
            out.append(d);
    return out;
}

QString botScopeDisplayLabel(const QString &scope)
{
    for (const BotScopeDescriptor &d : botScopeDescriptors())
        if (d.scope == scope)
            return d.label;
    return scope;
}

QString botScopeSubtitle(const QString &scope)
{
    return scope == QLatin1String("sandbox:use") ? QStringLiteral("按需调起，60 秒 = 1 算力点") : QString();
}

QString recapTriggerPermissionLabel(RecapTriggerPermission v)
{
    return v == RecapTriggerPermission::allMembers ? QStringLiteral("全员可启停") : QStringLiteral("仅店主与管理员");
}

QString recapOutputModeLabel(RecapOutputMode v)
{
    return v == RecapOutputMode::archiveAndSummary ? QStringLiteral("文件归档 + 摘要") : QStringLiteral("仅大厅摘要");
}

QString joinReviewUncertainActionLabel(JoinReviewUncertainAction v)
{
    return v == JoinReviewUncertainAction::escalateToOwner ? QStringLiteral("留给店主人工审")
                                                           : QStringLiteral("自动拒绝");
}

QString reportModerationMaxActionLabel(ReportModerationMaxAction v)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when one is added. The last case breaks to the final return, which gives every path a
    // value; the other duty switches below follow the same pattern.
    switch (v) {
    case ReportModerationMaxAction::escalateOnly:
        return QStringLiteral("仅转交店主");
    case ReportModerationMaxAction::warn:
        return QStringLiteral("最高提醒");
    case ReportModerationMaxAction::recall:
        return QStringLiteral("最高撤回");
    case ReportModerationMaxAction::recallAndMute:
        break;
    }
    return QStringLiteral("撤回并禁言");
}

QList<BotDutyPreset> botDutyPresets(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return {{QStringLiteral("会议纪要"),
                 QStringLiteral("重点提炼本次讨论达成的结论、待办事项（写明负责人与截止时间）及未决问题，语言简洁。")},
                {QStringLiteral("头脑风暴"),
                 QStringLiteral("保留各方提出的创意点子、不同视角与灵感火花，按主题归类，不做过早删减。")},
                {QStringLiteral("技术评审"),
                 QStringLiteral("聚焦架构方案对比、风险点、接口约定与落地改动清单，保留关键参数和文件路径。")}};
    // The second template holds a passage the user is meant to replace with their own verification
    // content; confirmDutySheet does not check that this was done.
    case BotDuty::joinReview:
        return {
            {QStringLiteral("说明身份来意"),
             QStringLiteral("申请说明中需简短说明身份、团队或来意；填写清晰合理即通过，空白或明显敷衍则拒绝。")},
            {QStringLiteral("验证指定信息"),
             QStringLiteral(
                 "申请说明中需包含事先约定的验证内容（请在此替换为你设定的内容）；核对一致通过，不符则拒绝。")},
            {QStringLiteral("基础礼貌合规"),
             QStringLiteral("只要昵称与申请说明健康友善、不含广告或敏感违规词汇即可通过；存在可疑推广信息则拒绝。")}};
    case BotDuty::reportModeration:
        break;
    }
    return {
        {QStringLiteral("温和友善"),
         QStringLiteral("以维护友善交流为主：轻微争执或偏题优先友善提醒；明确辱骂、广告或违法信息才撤回处理。")},
        {QStringLiteral("常规秩序"),
         QStringLiteral("禁止商业广告、刷屏灌水、人身攻击、泄露隐私及违法违规内容；核实违规立即撤回并简要说明理由。")},
        {QStringLiteral("严格净网"),
         QStringLiteral("严禁任何形式引流推广、引战谩骂、低俗或无关刷屏；核实后从严处置，恶劣或屡犯直接禁言。")}};
}

QString dutyRulesLabel(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return QStringLiteral("整理标准（选填）");
    case BotDuty::joinReview:
        return QStringLiteral("入驿审核标准");
    case BotDuty::reportModeration:
        break;
    }
    return QStringLiteral("举报审核标准");
}

QString dutyRulesHint(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return QStringLiteral("选填关注重点或结构");
    case BotDuty::joinReview:
        return QStringLiteral("描述准入条件或拒绝情形");
    case BotDuty::reportModeration:
        break;
    }
    return QStringLiteral("描述禁止内容与处理尺度");
}

bool dutyRulesRequired(BotDuty duty)
{
    // A recap can run without a written standard, while the two duties that judge people or
    // reports must have one. confirmDutySheet enforces this.
    return duty != BotDuty::discussionRecap;
}

QString dutySubtitle(BotDuty duty, bool active, const BotDutyConfigs &configs)
{
    // For an inactive duty the configuration is ignored, even if one is stored, and the general
    // description is shown.
    if (!active)
        return botDutyDescription(duty);
    switch (duty) {
    case BotDuty::discussionRecap: {
        const DiscussionRecapDutyConfig c = configs.discussionRecap.value_or(DiscussionRecapDutyConfig());
        return recapTriggerPermissionLabel(c.triggerPermission) + QStringLiteral(" · ") +
               recapOutputModeLabel(c.outputMode);
    }
    case BotDuty::joinReview: {
        const JoinReviewDutyConfig c = configs.joinReview.value_or(JoinReviewDutyConfig());
        // An active duty without rules asks for them instead of showing its option, so a duty
        // switched on with no configuration is visibly incomplete.
        return c.hasRules() ? QStringLiteral("已设标准 · ") + joinReviewUncertainActionLabel(c.uncertainAction)
                            : QStringLiteral("请点击补充审核标准");
    }
    case BotDuty::reportModeration:
        break;
    }
    const ReportModerationDutyConfig c = configs.reportModeration.value_or(ReportModerationDutyConfig());
    return c.hasRules() ? QStringLiteral("已设标准 · ") + reportModerationMaxActionLabel(c.maxAction)
                        : QStringLiteral("请点击补充审核标准");
}

DutySheetChoices dutySheetChoices(BotDuty duty, const BotDutyConfigs &configs)
{
    // The options of all three duties are filled in whatever the duty, but there is one rules
    // field, so it takes the text of the duty being edited. The result must go back to
    // confirmDutySheet with the same duty, or that text would be stored under another one.
    DutySheetChoices c;
    const DiscussionRecapDutyConfig recap = configs.discussionRecap.value_or(DiscussionRecapDutyConfig());
    const JoinReviewDutyConfig join = configs.joinReview.value_or(JoinReviewDutyConfig());
    const ReportModerationDutyConfig report = configs.reportModeration.value_or(ReportModerationDutyConfig());
    c.triggerPermission = recap.triggerPermission;
    c.outputMode = recap.outputMode;
    c.uncertainAction = join.uncertainAction;
    c.maxAction = report.maxAction;
    c.rules = duty == BotDuty::discussionRecap ? recap.rules : duty == BotDuty::joinReview ? join.rules : report.rules;
    return c;
}

DutySheetResult confirmDutySheet(BotDuty duty, const BotDutyConfigs &configs, const DutySheetChoices &choices)
{
    // Trimming comes before both checks, so a text of spaces counts as empty and outer blanks do
    // not use up the limit. The size is in UTF-16 units: 1000 pass, 1001 fail, and a character
    // outside the basic plane, such as most emoji, counts as two.
    const QString rules = choices.rules.trimmed();
    if (dutyRulesRequired(duty) && rules.isEmpty())
        return {std::nullopt, QStringLiteral("请先点选常用模板或填写审核标准")};
    if (rules.size() > dutyRulesMaxLength)
        return {std::nullopt, QStringLiteral("标准内容不能超过 1000 字")};
    // Starting from a copy keeps the configurations of the other two duties. Blank recap rules are
    // stored as an empty string inside a present configuration, not as an absent one.
    BotDutyConfigs next = configs;
    switch (duty) {
    case BotDuty::discussionRecap:
        next.discussionRecap = DiscussionRecapDutyConfig{choices.triggerPermission, choices.outputMode, rules};
        break;
    case BotDuty::joinReview:
        next.joinReview = JoinReviewDutyConfig{choices.uncertainAction, rules};
        break;
    case BotDuty::reportModeration:
        next.reportModeration = ReportModerationDutyConfig{choices.maxAction, rules};
        break;
    }
    return {next, QString()};
}

QString toolCategoryBlockedHint(const BotToolCategoryDef &category)
{
    // The first prerequisite found decides the hint: a duty goes before a choice of scopes, and
    // that before required scopes. A category with several kinds therefore names just one of them.
    // The hint describes what the category asks for; whether the bot already meets it is not
    // examined here.
    if (category.duty)
        return QStringLiteral("需先开启「") + botDutyLabel(*category.duty) + QStringLiteral("」");
    if (!category.anyOfScopes.isEmpty())
        return QStringLiteral("需先开启任一治理权限");
    if (category.requiredScopes.isEmpty())
        return QString();
    // Every required scope is named, including ones the bot may already hold. With tasks:read and
    // tasks:write the hint reads 需先开启「查看任务与记录 / 创建与编辑任务」.
    QStringList labels;
    for (const QString &s : category.requiredScopes)
        labels.append(botScopeDisplayLabel(s));
    return QStringLiteral("需先开启「") + labels.join(QStringLiteral(" / ")) + QStringLiteral("」");
}

QString compactThresholdPercent(double value)
{
    // Rounding matters because the product can land just under a whole number: 0.57 * 100 is
    // slightly below 57 in binary, and a plain cast would show 56%.
    return QString::number(static_cast<int>(std::lround(value * 100))) + QLatin1Char('%');
}

double snapCompactThreshold(double value)
{
    // Twenty steps make up 1.0, so 0.43 becomes 8.6, rounds to 9 and returns 0.45. Clamping first
    // brings 0.9 down to 0.7, and since both bounds are themselves steps, rounding cannot leave
    // the range again.
    const double clamped = std::clamp(value, 0.3, 0.7);
    return std::round(clamped * 20.0) / 20.0;
}

} // namespace orvane::botconfig
