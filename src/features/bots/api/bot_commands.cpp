#include "features/bots/api/bot_commands.h"

#include <algorithm>

namespace orvane::bots {

namespace {

const QList<BotSlashCommand> &builtInCommands()
{
    static const QList<BotSlashCommand> list{
        {"/help", "/help", "查看帮助与能力", false},
        {"/stop", "/stop", "停止当前执行", false},
        {"/status", "/status", "查看模型与会话状态", true},
        {"/compact", "/compact", "压缩当前会话记忆", true},
        {"/new", "/new", "清空当前会话记忆", true},
        {"/think", "/think ", "切换思考强度（关闭 / 低 / 高 / 最高）", true},
        {"/search", "/search ", "开关联网搜索", true},
    };
    return list;
}

const QList<BotSlashCommand> &localBridgeCommands()
{
    static const QList<BotSlashCommand> list{
        {"/pull", "/pull ", "上传工作区文件到大厅", false},
        {"/stop", "/stop", "立即中止当前执行", false},
        {"/ov status", "/ov status", "查看引擎与会话状态", false},
        {"/ov new", "/ov new", "开启新原生会话", false},
        {"/ov sessions", "/ov sessions", "查看岚驿会话列表", false},
        {"/ov title", "/ov title ", "重命名当前会话", false},
        {"/ov commands", "/ov commands", "查看全部原生命令", false},
        {"/ov mode", "/ov mode ", "切换引擎透传模式", false},
    };
    return list;
}

QList<BotSlashCommand> builtIns(bool canManage)
{
    QList<BotSlashCommand> out;
    for (const BotSlashCommand &c : builtInCommands()) {
        if (!c.managerOnly || canManage)
            out.append(c);
    }
    return out;
}

BotSlashCommand fromNative(const BotLocalSlashCommand &c, bool localBridge)
{
    QString description = c.description;
    if (description.isEmpty())
        description = localBridge ? QStringLiteral("本机引擎原生命令") : QStringLiteral("外部 Bot 命令");
    return {c.name, c.inputHint ? c.name + QLatin1Char(' ') : c.name, description, false};
}

} // namespace

QList<BotSlashCommand> resolveBotCommands(const std::optional<QList<OrvaneBot>> &bots,
                                          const QList<MentionTarget> &mentions,
                                          const std::optional<QString> &defaultBotUserId, bool canManage)
{
    QList<OrvaneBot> active;
    if (bots) {
        for (const OrvaneBot &b : *bots) {
            if (b.status == OrvaneBotStatus::active)
                active.append(b);
        }
    }
    std::optional<QString> mentioned;
    for (const MentionTarget &m : mentions) {
        if (m.isBot) {
            mentioned = m.userId;
            break;
        }
    }
    const OrvaneBot *target = nullptr;
    auto byUser = [&](const QString &userId) -> const OrvaneBot * {
        for (const OrvaneBot &b : active) {
            if (b.botUserId == userId)
                return &b;
        }
        return nullptr;
    };
    if (mentioned) {
        target = byUser(*mentioned);
        if (!target)
            return bots ? QList<BotSlashCommand>() : builtIns(canManage);
    } else if (active.size() == 1) {
        target = &active.first();
    } else if (active.isEmpty()) {
        return {};
    } else {
        target = defaultBotUserId ? byUser(*defaultBotUserId) : nullptr;
        if (!target)
            return {};
    }

    if (target->bridgeMode == BotBridgeMode::hostedByok || target->byok)
        return builtIns(canManage);
    const QList<BotLocalSlashCommand> native =
        target->localState ? target->localState->nativeCommands : QList<BotLocalSlashCommand>();
    if (target->bridgeMode == BotBridgeMode::localBridge) {
        QList<BotSlashCommand> out = localBridgeCommands();
        for (const BotLocalSlashCommand &c : native) {
            const bool taken = std::any_of(out.begin(), out.end(), [&](const BotSlashCommand &known) {
                return known.label.toLower() == c.name.toLower();
            });
            if (!taken)
                out.append(fromNative(c, true));
        }
        return out;
    }
    QList<BotSlashCommand> out;
    for (const BotLocalSlashCommand &c : native)
        out.append(fromNative(c, false));
    return out;
}

QList<BotSlashCommand> matchBotCommands(const QList<BotSlashCommand> &commands, const QString &input)
{
    qsizetype start = 0;
    while (start < input.size() && input.at(start).isSpace())
        ++start;
    const QString typed = input.mid(start);
    if (!typed.startsWith(QLatin1Char('/')) || typed.count(QLatin1Char(' ')) >= 2)
        return {};
    const QString lower = typed.toLower();
    QList<BotSlashCommand> out;
    for (const BotSlashCommand &c : commands) {
        if (c.label.toLower().startsWith(lower))
            out.append(c);
    }
    return out;
}

double botCommandBarHeight(int matches)
{
    return std::clamp(double(matches) * 46 + 12, 58.0, 232.0);
}

} // namespace orvane::bots
