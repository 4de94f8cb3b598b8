/*
 * Turns a bot's known facts into the texts and flags its card shows, lists its recent console
 * sessions and builds the chat commands the console sends. botCardView combines up to three
 * sources: the facts, which are always present, and the live bot and device credential, which may
 * be missing. Live values win over facts. botConsoleSessions takes its rows from the live bot's
 * local state and has botSessionSubtitle word each one. Times are measured against the caller's
 * now, so the result does not depend on a clock read here.
 */
#include "features/bots/api/bot_card.h"

namespace orvane::bots {

namespace {

// Hosted settings are tested first, whatever the bridge mode. A local direct bot needs its device
// credential for a label, and a local bridge bot shows whichever of engine and model it has.
QString modelLabelOf(const std::optional<OrvaneBot> &live, const std::optional<BotDeviceCredential> &credential)
{
    if (!live)
        return {};
    if (live->byok)
        return byokProviderShortLabel(live->byok->provider) + QStringLiteral(" · ") + live->byok->model;
    if (live->bridgeMode == BotBridgeMode::localDirect && credential)
        return credential->providerShortLabel + QStringLiteral(" · ") + credential->model;
    if (live->bridgeMode == BotBridgeMode::localBridge) {
        QStringList parts;
        if (live->localEngine)
            parts << *live->localEngine;
        if (live->localModel && !live->localModel->isEmpty())
            parts << *live->localModel;
        return parts.join(QStringLiteral(" · "));
    }
    return {};
}

} // namespace

BotCardView botCardView(const BotCardFacts &facts, const std::optional<OrvaneBot> &live,
                        const std::optional<BotRuntimeMetrics> &metrics,
                        const std::optional<BotDeviceCredential> &credential, bool appOnline)
{
    BotCardView v;
    v.hasLiveBot = live.has_value();
    v.enabled = live ? live->isEffectivelyEnabled() : facts.status == QLatin1String("ACTIVE");
    // An offline app overrides the last reported state, so no bot shows as online then.
    v.online = appOnline && (live ? live->online : facts.online);
    // This mode can come from the facts before the live bot arrives. liveDirect and liveBridge
    // below need the live bot, so the pills, model label and console wait for it.
    const std::optional<BotBridgeMode> mode = live ? std::optional(live->bridgeMode) : facts.bridgeMode;
    v.mode = mode ? botBridgeModeWire(*mode) : QString();
    v.liveMode = live ? botBridgeModeWire(live->bridgeMode) : QString();
    const bool liveDirect = live && live->bridgeMode == BotBridgeMode::localDirect;
    const bool liveBridge = live && live->bridgeMode == BotBridgeMode::localBridge;
    // A live on-device bot counts as live even while it is not online.
    v.live = v.online || liveDirect;

    if (v.enabled) {
        v.statusTone = v.online ? QStringLiteral("positive") : QStringLiteral("tertiary");
        // Here the fallback mode is enough, so an on-device bot gets its own wording before its
        // live record arrives.
        if (mode == BotBridgeMode::localDirect)
            v.statusLabel = v.online ? QStringLiteral("端侧就绪") : QStringLiteral("端侧");
        else if (v.online)
            v.statusLabel = QStringLiteral("在线");
        else if (mode == BotBridgeMode::external)
            v.statusLabel = QStringLiteral("令牌接入");
        else
            v.statusLabel = QStringLiteral("离线");
    } else {
        v.statusTone = QStringLiteral("danger");
        v.statusLabel = live && live->isHostedPaused() ? QStringLiteral("已暂停") : QStringLiteral("已停用");
    }
    // An enabled on-device bot hides the status pill; once disabled it shows the pill again, so
    // the stop stays visible.
    v.statusPill = !(v.enabled && liveDirect);
    if (liveBridge) {
        v.modePill = QStringLiteral("本地遥控");
        v.modePillTone = QStringLiteral("positive");
    } else if (liveDirect) {
        v.modePill = QStringLiteral("端侧直连");
        v.modePillTone = QStringLiteral("accent");
    } else {
        v.modePill = QStringLiteral("Bot");
        v.modePillTone = QStringLiteral("accent");
    }
    v.spaceLine = QStringLiteral("岚驿专属 Bot · ") + facts.orvaneName;

    // Either the mode or the presence of hosted settings marks a bot as hosted, which opens the
    // metrics card and, for managers, the reset.
    const bool hosted = live && (live->bridgeMode == BotBridgeMode::hostedByok || live->byok);
    v.metricsCard = metrics.has_value() || hosted || liveDirect;
    // The credential is passed on for live on-device bots alone, so it cannot label a bot of
    // another mode.
    v.modelLabel = modelLabelOf(live, liveDirect ? credential : std::nullopt);
    v.canReset = facts.canManage && (hosted || liveDirect);
    v.canCompact = liveDirect && credential && credential->complete;

    if (liveBridge) {
        v.console = true;
        // Without local state the computer has not reported yet: the console shows its waiting
        // text, and the ready, workspace and session flags are left unset.
        if (const auto &state = live->localState) {
            v.consoleReady = true;
            v.consoleTitle = QStringLiteral("本机引擎：") + state->engine.toUpper();
            if (state->busy) {
                v.consoleSubtitle = QStringLiteral("执行中");
                // Pending approvals are mentioned only while busy, and overhearing only while
                // idle. Busy with two pending reads "执行中 · 2 项待审批".
                if (state->pendingInteractions >= 1)
                    v.consoleSubtitle += QStringLiteral(" · ") + QString::number(state->pendingInteractions) +
                                         QStringLiteral(" 项待审批");
            } else {
                v.consoleSubtitle = QStringLiteral("空闲就绪");
                if (live->overhearEnabled)
                    v.consoleSubtitle += QStringLiteral(" · 旁听中");
            }
            if (const auto workspace = state->resolvedWorkspace()) {
                v.workspace = true;
                v.workspaceTitle = QStringLiteral("绑定工作区：") + workspace->alias;
                v.workspacePath = workspace->path;
            }
            // The session section follows the local state, not the number of sessions, so it can
            // be on with an empty list.
            v.sessions = true;
        } else {
            v.consoleTitle = QStringLiteral("等待本机桥接上线");
            v.consoleSubtitle = QStringLiteral("等待电脑端引擎上线同步");
        }
    }
    if (!facts.canManage)
        v.hint = QStringLiteral("在大厅输入 @") + facts.displayName + QStringLiteral(" 即可唤醒它协作。");
    return v;
}

QList<BotConsoleSessionRow> botConsoleSessions(const OrvaneBot &bot, const QDateTime &now)
{
    QList<BotConsoleSessionRow> rows;
    if (!bot.localState)
        return rows;
    const auto &sessions = bot.localState->recentSessions;
    // At most the first eight sessions are shown, in the order given; i is also stored as the
    // row's index, 0 to 7.
    for (int i = 0; i < std::min<int>(8, int(sessions.size())); ++i) {
        const BotLocalSessionSummary &s = sessions[i];
        // Without a current session id no row is marked as current.
        rows.append({i, s.id, s.title, botSessionSubtitle(s, now),
                     bot.localState->currentSessionId && *bot.localState->currentSessionId == s.id});
    }
    return rows;
}

QString botSessionSubtitle(const BotLocalSessionSummary &session, const QDateTime &now)
{
    QStringList parts;
    if (session.turnCount && *session.turnCount > 0)
        parts << QString::number(*session.turnCount) + QStringLiteral(" 轮");
    // The update time is preferred over the creation time. A blank or unreadable stamp drops the
    // time part and leaves the turn count.
    const std::optional<QString> &stamp = session.updatedAt ? session.updatedAt : session.createdAt;
    if (stamp && !stamp->trimmed().isEmpty()) {
        QDateTime at = QDateTime::fromString(stamp->trimmed(), Qt::ISODateWithMs);
        if (!at.isValid())
            at = QDateTime::fromString(stamp->trimmed(), Qt::ISODate);
        if (at.isValid()) {
            // A stamp ahead of now gives a negative difference and reads as "刚刚". Division rounds
            // down: 90 s is 1 minute, 5400 s is 1 hour and 172799 s is still 1 day.
            const qint64 seconds = at.toLocalTime().secsTo(now.toLocalTime());
            if (seconds < 60)
                parts << QStringLiteral("刚刚");
            else if (seconds < 3600)
                parts << QString::number(seconds / 60) + QStringLiteral(" 分钟前");
            else if (seconds >= 86400)
                parts << QString::number(seconds / 86400) + QStringLiteral(" 天前");
            else
                parts << QString::number(seconds / 3600) + QStringLiteral(" 小时前");
        }
    }
    // With neither turns nor a time, a general title keeps the line from being blank.
    return parts.isEmpty() ? QStringLiteral("岚驿会话") : parts.join(QStringLiteral(" · "));
}

QString botConsoleStopCommand(const QString &botName)
{
    return QStringLiteral("@") + botName + QStringLiteral(" /stop");
}

QString botConsoleNewSessionCommand(const QString &botName)
{
    return QStringLiteral("@") + botName + QStringLiteral(" /ov new");
}

// The id is appended as it stands, so id s1 for a bot named 小岚 gives "@小岚 /ov resume s1".
QString botConsoleResumeCommand(const QString &botName, const QString &sessionId)
{
    return QStringLiteral("@") + botName + QStringLiteral(" /ov resume ") + sessionId;
}

QString botCompactionFailureText(QString message)
{
    const qsizetype at = message.indexOf(QLatin1String("Bad state: "));
    // 11 is the length of the searched prefix including its trailing space, so the two must change
    // together. Its first occurrence is cut wherever it stands, and the text around it stays.
    if (at >= 0)
        message.remove(at, 11);
    return message;
}

} // namespace orvane::bots
