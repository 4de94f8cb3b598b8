/*
 * Holds one fixed table of scopes and answers questions about it by walking it from the top.
 * Lookups by id stop at the first match and have a fallback for an id the table lacks, while the
 * creation defaults are gathered from a flag in the rows. The table's order therefore carries
 * through to the defaults.
 */
#include "features/bot_config/domain/bot_scope_descriptors.h"

namespace orvane::botconfig {

const QList<BotScopeDescriptor> &botScopeDescriptors()
{
    // The three booleans fill defaultAtCreation, sensitive and generalCapability by position, so
    // swapping two of them still compiles. The list is built on the first call and callers share
    // it by reference.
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

QString botScopeDisplayLabel(const QString &scope)
{
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (d.id == scope)
            return d.label;
    }
    return scope;
}

QStringList defaultCreationScopes()
{
    // The first eight rows carry the flag, so the result runs from orvanes:read to
    // tasks:confirm_action.
    QStringList out;
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (d.defaultAtCreation)
            out.append(d.id);
    }
    return out;
}

bool isGeneralCapabilityScope(const QString &scope)
{
    for (const BotScopeDescriptor &d : botScopeDescriptors()) {
        if (d.id == scope)
            return d.generalCapability;
    }
    // An unknown id counts as not general, the same answer as the four moderation rows give.
    return false;
}

} // namespace orvane::botconfig
