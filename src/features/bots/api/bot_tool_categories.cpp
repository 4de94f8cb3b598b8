/*
 * Translates bot duties and their settings to and from wire text, works out which scopes they
 * need, and decides which tool categories a bot may use. Parsed BotDutyConfigs feed
 * resolveDutyRequiredScopes, whose results are merged over the duties a bot has;
 * pruneDutyManagedScopes compares that merged set before and after a change. Unrecognised setting
 * values fall back to the same defaults the config structs declare. The category table is constant
 * and is filtered by bridge mode or tested against a bot's scopes and duties.
 */
#include "features/bots/api/bot_tool_categories.h"

#include "core/json/json_readers.h"

#include <boost/json.hpp>

namespace orvane::bots {

namespace {

// Missing and non-string values give an empty string, which equals no wire value, so the callers
// land on their defaults. The text is copied out of the parsed document.
QString wireText(JsonValue value)
{
    std::string_view s;
    if (value.isMissing() || value.element().get(s) != simdjson::SUCCESS)
        return QString();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString rulesOf(JsonObject o, std::string_view path)
{
    return jsonStringOrNull(field(o, "rules"), path).value_or(QString());
}

// Keeps the first position of each scope and skips repeats, provided the set had none to begin
// with.
void addAll(QStringList &set, const QStringList &scopes)
{
    for (const QString &s : scopes) {
        if (!set.contains(s))
            set.append(s);
    }
}

// The only scopes pruneDutyManagedScopes may remove. The moderation category lists the same four
// as its any-of scopes. A moderation scope left out here would stay with the bot after its duty is
// switched off.
const QStringList &moderationScopes()
{
    static const QStringList scopes{
        QStringLiteral("moderation:delete_message"), QStringLiteral("moderation:mute_member"),
        QStringLiteral("moderation:review_join_requests"), QStringLiteral("moderation:handle_reports")};
    return scopes;
}

// Goes through UTF-8, the encoding Boost.JSON strings hold.
boost::json::string json(const QString &text)
{
    return boost::json::string(text.toStdString());
}

} // namespace

// The last duty breaks out to the final return, so every path returns a value. With no default
// label, a compiler that checks switches can point out a newly added duty. The label, description
// and base scope functions follow the same pattern.
QString botDutyWire(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return QStringLiteral("DISCUSSION_RECAP");
    case BotDuty::joinReview:
        return QStringLiteral("JOIN_REVIEW");
    case BotDuty::reportModeration:
        break;
    }
    return QStringLiteral("REPORT_MODERATION");
}

QString botDutyLabel(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return QStringLiteral("讨论整理");
    case BotDuty::joinReview:
        return QStringLiteral("入驿初审");
    case BotDuty::reportModeration:
        break;
    }
    return QStringLiteral("举报审核");
}

QString botDutyDescription(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return QStringLiteral("指令启停，整理大厅讨论并归档");
    case BotDuty::joinReview:
        return QStringLiteral("新申请自动按规则审核");
    case BotDuty::reportModeration:
        break;
    }
    return QStringLiteral("成员举报消息自动研判处置");
}

// The scopes for a duty in its default configuration: recap with archiving, and report moderation
// up to recall. resolveDutyRequiredScopes adjusts them when the configuration differs.
QStringList botDutyBaseScopes(BotDuty duty)
{
    switch (duty) {
    case BotDuty::discussionRecap:
        return {"orvanes:read", "chat:read", "chat:send", "attachments:read", "attachments:write"};
    case BotDuty::joinReview:
        return {"orvanes:read", "moderation:review_join_requests"};
    case BotDuty::reportModeration:
        break;
    }
    return {"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports", "moderation:delete_message"};
}

// parseBotDuty searches only this list, so a new duty must be added here or its wire text will
// never be recognised.
QList<BotDuty> allBotDuties()
{
    return {BotDuty::discussionRecap, BotDuty::joinReview, BotDuty::reportModeration};
}

// Inverts botDutyWire by trying each duty, which keeps the strings in one place. The match is
// exact and case-sensitive.
std::optional<BotDuty> parseBotDuty(JsonValue value)
{
    const QString wire = wireText(value);
    for (BotDuty d : allBotDuties()) {
        if (!wire.isEmpty() && botDutyWire(d) == wire)
            return d;
    }
    return std::nullopt;
}

QString recapTriggerPermissionWire(RecapTriggerPermission v)
{
    return v == RecapTriggerPermission::managersOnly ? QStringLiteral("MANAGERS_ONLY") : QStringLiteral("ALL_MEMBERS");
}

QString recapOutputModeWire(RecapOutputMode v)
{
    return v == RecapOutputMode::summaryOnly ? QStringLiteral("SUMMARY_ONLY") : QStringLiteral("ARCHIVE_AND_SUMMARY");
}

QString joinReviewUncertainActionWire(JoinReviewUncertainAction v)
{
    return v == JoinReviewUncertainAction::autoReject ? QStringLiteral("AUTO_REJECT")
                                                      : QStringLiteral("ESCALATE_TO_OWNER");
}

QString reportModerationMaxActionWire(ReportModerationMaxAction v)
{
    switch (v) {
    case ReportModerationMaxAction::escalateOnly:
        return QStringLiteral("ESCALATE_ONLY");
    case ReportModerationMaxAction::warn:
        return QStringLiteral("WARN");
    case ReportModerationMaxAction::recallAndMute:
        return QStringLiteral("RECALL_AND_MUTE");
    case ReportModerationMaxAction::recall:
        break;
    }
    return QStringLiteral("RECALL");
}

// Only the exact non-default text switches a setting; anything else, including a missing member,
// reads as the default. An unknown value is therefore not preserved: it is written back as the
// default's wire text.
DiscussionRecapDutyConfig DiscussionRecapDutyConfig::fromJson(JsonObject o)
{
    DiscussionRecapDutyConfig c;
    c.triggerPermission = wireText(field(o, "triggerPermission")) == QLatin1String("MANAGERS_ONLY")
                              ? RecapTriggerPermission::managersOnly
                              : RecapTriggerPermission::allMembers;
    c.outputMode = wireText(field(o, "outputMode")) == QLatin1String("SUMMARY_ONLY")
                       ? RecapOutputMode::summaryOnly
                       : RecapOutputMode::archiveAndSummary;
    c.rules = rulesOf(o, "dutyConfigs.discussionRecap.rules");
    return c;
}

// Rules are trimmed on writing but kept as read by fromJson, so a config with outer blanks does
// not compare equal to itself after a round trip. The other two duty configs write their rules the
// same way.
boost::json::object DiscussionRecapDutyConfig::toJson() const
{
    return {{"triggerPermission", json(recapTriggerPermissionWire(triggerPermission))},
            {"outputMode", json(recapOutputModeWire(outputMode))},
            {"rules", json(rules.trimmed())}};
}

// Automatic rejection takes an explicit AUTO_REJECT; any other value escalates to the owner.
JoinReviewDutyConfig JoinReviewDutyConfig::fromJson(JsonObject o)
{
    JoinReviewDutyConfig c;
    c.uncertainAction = wireText(field(o, "uncertainAction")) == QLatin1String("AUTO_REJECT")
                            ? JoinReviewUncertainAction::autoReject
                            : JoinReviewUncertainAction::escalateToOwner;
    c.rules = rulesOf(o, "dutyConfigs.joinReview.rules");
    return c;
}

boost::json::object JoinReviewDutyConfig::toJson() const
{
    return {{"uncertainAction", json(joinReviewUncertainActionWire(uncertainAction))},
            {"rules", json(rules.trimmed())}};
}

ReportModerationDutyConfig ReportModerationDutyConfig::fromJson(JsonObject o)
{
    ReportModerationDutyConfig c;
    const QString wire = wireText(field(o, "maxAction"));
    c.maxAction = ReportModerationMaxAction::recall;
    // Compares with the wire text of each action and leaves recall in place when none matches. An
    // action missing from this list would be read as recall.
    for (ReportModerationMaxAction a : {ReportModerationMaxAction::escalateOnly, ReportModerationMaxAction::warn,
                                        ReportModerationMaxAction::recall, ReportModerationMaxAction::recallAndMute}) {
        if (reportModerationMaxActionWire(a) == wire)
            c.maxAction = a;
    }
    c.rules = rulesOf(o, "dutyConfigs.reportModeration.rules");
    return c;
}

boost::json::object ReportModerationDutyConfig::toJson() const
{
    return {{"maxAction", json(reportModerationMaxActionWire(maxAction))}, {"rules", json(rules.trimmed())}};
}

// Each duty is read on its own, so one member that is null or not an object leaves just that duty
// absent and the others intact.
BotDutyConfigs BotDutyConfigs::fromJson(JsonValue value)
{
    BotDutyConfigs c;
    JsonObject o;
    if (value.isMissing() || value.element().get(o) != simdjson::SUCCESS)
        return c;
    // One variable serves all three reads; it is used only after a successful get has filled it.
    JsonObject member;
    if (const JsonValue v = field(o, "discussionRecap"); !v.isMissing() && v.element().get(member) == simdjson::SUCCESS)
        c.discussionRecap = DiscussionRecapDutyConfig::fromJson(member);
    if (const JsonValue v = field(o, "joinReview"); !v.isMissing() && v.element().get(member) == simdjson::SUCCESS)
        c.joinReview = JoinReviewDutyConfig::fromJson(member);
    if (const JsonValue v = field(o, "reportModeration");
        !v.isMissing() && v.element().get(member) == simdjson::SUCCESS)
        c.reportModeration = ReportModerationDutyConfig::fromJson(member);
    return c;
}

// An absent config leaves its key out, which fromJson reads back as absent.
boost::json::object BotDutyConfigs::toJson() const
{
    boost::json::object o;
    if (discussionRecap)
        o["discussionRecap"] = discussionRecap->toJson();
    if (joinReview)
        o["joinReview"] = joinReview->toJson();
    if (reportModeration)
        o["reportModeration"] = reportModeration->toJson();
    return o;
}

// An empty argument means "keep the current one", so this cannot clear a config; reset the field
// itself for that.
BotDutyConfigs BotDutyConfigs::copyWith(std::optional<DiscussionRecapDutyConfig> recap,
                                        std::optional<JoinReviewDutyConfig> join,
                                        std::optional<ReportModerationDutyConfig> report) const
{
    BotDutyConfigs c = *this;
    if (recap)
        c.discussionRecap = std::move(recap);
    if (join)
        c.joinReview = std::move(join);
    if (report)
        c.reportModeration = std::move(report);
    return c;
}

// A duty without a config is resolved as if it had the default one, so report moderation then
// needs the recall scopes.
QStringList resolveDutyRequiredScopes(BotDuty duty, const BotDutyConfigs &configs)
{
    switch (duty) {
    case BotDuty::reportModeration: {
        const ReportModerationDutyConfig c = configs.reportModeration.value_or(ReportModerationDutyConfig{});
        // Each stronger action needs all scopes of the weaker one plus one more: warn adds
        // chat:send, recall adds moderation:delete_message, and recallAndMute adds
        // moderation:mute_member.
        switch (c.maxAction) {
        case ReportModerationMaxAction::escalateOnly:
            return {"orvanes:read", "chat:read", "moderation:handle_reports"};
        case ReportModerationMaxAction::warn:
            return {"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports"};
        case ReportModerationMaxAction::recall:
            return {"orvanes:read", "chat:read", "chat:send", "moderation:handle_reports", "moderation:delete_message"};
        case ReportModerationMaxAction::recallAndMute:
            break;
        }
        return {
            "orvanes:read",          "chat:read", "chat:send", "moderation:handle_reports", "moderation:delete_message",
            "moderation:mute_member"};
    }
    case BotDuty::joinReview:
        return botDutyBaseScopes(duty);
    case BotDuty::discussionRecap:
        break;
    }
    const DiscussionRecapDutyConfig c = configs.discussionRecap.value_or(DiscussionRecapDutyConfig{});
    // Without archiving, the two attachment scopes are not needed.
    if (c.outputMode == RecapOutputMode::summaryOnly)
        return {"orvanes:read", "chat:read", "chat:send"};
    return botDutyBaseScopes(duty);
}

// The union in order of first appearance. Join review followed by report moderation at warn gives
// orvanes:read, moderation:review_join_requests, chat:read, chat:send, moderation:handle_reports.
// No duties give an empty list.
QStringList resolveAllDutyRequiredScopes(const QList<BotDuty> &duties, const BotDutyConfigs &configs)
{
    QStringList set;
    for (BotDuty d : duties)
        addAll(set, resolveDutyRequiredScopes(d, configs));
    return set;
}

// Needs the duties and configs from before the change, so the caller must keep them until this has
// run. It adds nothing: scopes the new duties require must be granted separately.
void pruneDutyManagedScopes(QStringList &scopes, const BotDutyConfigs &nextConfigs, const QList<BotDuty> &nextDuties,
                            const BotDutyConfigs &previousConfigs, const QList<BotDuty> &previousDuties)
{
    const QStringList previous = resolveAllDutyRequiredScopes(previousDuties, previousConfigs);
    const QStringList next = resolveAllDutyRequiredScopes(nextDuties, nextConfigs);
    // All three conditions must hold. Going from recallAndMute to warn drops
    // moderation:delete_message and moderation:mute_member but keeps moderation:handle_reports,
    // still required. A moderation scope the previous duties did not require stays, as it was
    // granted for another reason than a duty.
    scopes.removeIf(
        [&](const QString &s) { return moderationScopes().contains(s) && previous.contains(s) && !next.contains(s); });
}

// Needs every required scope, one of the any-of scopes if there are any, and the duty if one is
// set. extraScopes plays no part in the answer.
bool BotToolCategoryDef::canSelect(const QStringList &scopes, const QList<BotDuty> &enabledDuties) const
{
    for (const QString &s : requiredScopes) {
        if (!scopes.contains(s))
            return false;
    }
    // An empty list sets no condition; without this check such a category could never be selected.
    // For moderation, chat:read alone is not enough, but chat:read with moderation:mute_member is.
    if (!anyOfScopes.isEmpty()) {
        bool any = false;
        for (const QString &s : anyOfScopes)
            any = any || scopes.contains(s);
        if (!any)
            return false;
    }
    return !duty || enabledDuties.contains(*duty);
}

// Entries are filled by position, in the order id, label, description, requiredScopes,
// anyOfScopes, duty, extraScopes, so reordering the struct's fields means reordering every entry.
// The table is built on first use and lives until the program ends, so the reference stays valid.
const QList<BotToolCategoryDef> &botToolCategories()
{
    static const QList<BotToolCategoryDef> table{
        {"chat",
         "聊天与消息",
         "读写消息、图片、文件与表情",
         {"chat:read"},
         {},
         std::nullopt,
         {"chat:send", "attachments:read", "attachments:write"}},
        {"tasks",
         "任务协作",
         "创建、编辑、确认与管理任务",
         {"tasks:read"},
         {},
         std::nullopt,
         {"tasks:write", "tasks:confirm_action"}},
        {"blueprints",
         "任务蓝图",
         "查看与管理任务蓝图模板",
         {"blueprints:read"},
         {},
         std::nullopt,
         {"blueprints:write"}},
        {"schedules", "周期任务", "管理周期计划与执行记录", {"tasks:read"}, {}, std::nullopt, {"schedules:write"}},
        {"recap", "讨论整理", "收录大厅讨论并归档摘要", {"chat:read"}, {}, BotDuty::discussionRecap, {}},
        {"moderation",
         "治理审核",
         "撤回、禁言、审批与举报处置",
         {"chat:read"},
         {"moderation:delete_message", "moderation:mute_member", "moderation:review_join_requests",
          "moderation:handle_reports"},
         std::nullopt,
         {}},
        {"sandbox", "云沙箱", "云端沙箱运行与文件读写", {"sandbox:use"}, {}, std::nullopt, {}},
    };
    return table;
}

// A local bridge gets four categories, a local direct bot only chat, and the other two modes the
// whole table.
QList<BotToolCategoryDef> supportedBotToolCategories(BotBridgeMode mode)
{
    QStringList ids;
    switch (mode) {
    case BotBridgeMode::localBridge:
        ids = {"chat", "tasks", "blueprints", "schedules"};
        break;
    case BotBridgeMode::localDirect:
        ids = {"chat"};
        break;
    case BotBridgeMode::external:
    case BotBridgeMode::hostedByok:
        return botToolCategories();
    }
    QList<BotToolCategoryDef> out;
    // Walking the table, not the ids, keeps the table's order; an id without an entry is silently
    // dropped.
    for (const BotToolCategoryDef &c : botToolCategories()) {
        if (ids.contains(c.id))
            out.append(c);
    }
    return out;
}

// An unknown id is returned as its own label, so there is still something to display.
QString botToolCategoryLabel(const QString &id)
{
    for (const BotToolCategoryDef &c : botToolCategories()) {
        if (c.id == id)
            return c.label;
    }
    return id;
}

} // namespace orvane::bots
