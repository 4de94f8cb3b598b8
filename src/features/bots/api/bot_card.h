#pragma once

// What a bot's card shows: its live status and bridge mode, the space it
// belongs to, its context metrics with the memory actions it offers, and, for
// a bot bridged to an agent host on a member's computer, the console that
// posts commands into the hall. Derived afresh from the card's own facts and
// the bot as the space's live list has it.

#include "features/bots/api/bot_models.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::bots {

// What the account's card says of the bot (it may be older than the live list).
struct BotCardFacts {
    QString botUserId;
    QString displayName;
    QString botId;
    QString orvaneId;
    QString orvaneName;
    QString description;
    QString status; // wire text; "ACTIVE" is active
    bool online = false;
    bool canManage = false;
    std::optional<BotBridgeMode> bridgeMode;
    bool operator==(const BotCardFacts &) const = default;
};

// This device's model credential of an on-device bot, as the card reads it.
struct BotDeviceCredential {
    QString providerShortLabel;
    QString model;
    bool complete = false; // provider, key and model all set
    bool operator==(const BotDeviceCredential &) const = default;
};

// One recent session of the console.
class BotConsoleSessionRow {
    Q_GADGET
    QML_VALUE_TYPE(botConsoleSessionRow)
    Q_PROPERTY(int position MEMBER position FINAL)
    Q_PROPERTY(QString sessionId MEMBER sessionId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(bool current MEMBER current FINAL)

public:
    int position = 0;
    QString sessionId, title, subtitle;
    bool current = false;
    bool operator==(const BotConsoleSessionRow &) const = default;
};

class BotCardView {
    Q_GADGET
    QML_VALUE_TYPE(botCardView)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(bool online MEMBER online FINAL)
    Q_PROPERTY(bool live MEMBER live FINAL)
    Q_PROPERTY(bool hasLiveBot MEMBER hasLiveBot FINAL)
    Q_PROPERTY(QString mode MEMBER mode FINAL)
    Q_PROPERTY(QString liveMode MEMBER liveMode FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    Q_PROPERTY(QString statusTone MEMBER statusTone FINAL)
    Q_PROPERTY(bool statusPill MEMBER statusPill FINAL)
    Q_PROPERTY(QString modePill MEMBER modePill FINAL)
    Q_PROPERTY(QString modePillTone MEMBER modePillTone FINAL)
    Q_PROPERTY(QString spaceLine MEMBER spaceLine FINAL)
    Q_PROPERTY(bool metricsCard MEMBER metricsCard FINAL)
    Q_PROPERTY(QString modelLabel MEMBER modelLabel FINAL)
    Q_PROPERTY(bool canReset MEMBER canReset FINAL)
    Q_PROPERTY(bool canCompact MEMBER canCompact FINAL)
    Q_PROPERTY(bool console MEMBER console FINAL)
    Q_PROPERTY(QString consoleTitle MEMBER consoleTitle FINAL)
    Q_PROPERTY(QString consoleSubtitle MEMBER consoleSubtitle FINAL)
    Q_PROPERTY(bool consoleReady MEMBER consoleReady FINAL)
    Q_PROPERTY(bool workspace MEMBER workspace FINAL)
    Q_PROPERTY(QString workspaceTitle MEMBER workspaceTitle FINAL)
    Q_PROPERTY(QString workspacePath MEMBER workspacePath FINAL)
    Q_PROPERTY(bool sessions MEMBER sessions FINAL)
    Q_PROPERTY(QString hint MEMBER hint FINAL)

public:
    bool enabled = false, online = false, live = false, hasLiveBot = false;
    QString mode;     // wire text of the mode shown, empty for none
    QString liveMode; // the live bot's mode, empty without a live bot
    QString statusLabel;
    QString statusTone; // "positive", "tertiary", "danger"
    bool statusPill = true;
    QString modePill, modePillTone; // "本地遥控" positive, "端侧直连" / "Bot" accent
    QString spaceLine;
    bool metricsCard = false;
    QString modelLabel; // empty when none
    bool canReset = false, canCompact = false;
    bool console = false; // a live local-bridge bot
    QString consoleTitle, consoleSubtitle;
    bool consoleReady = false; // the local state is there
    bool workspace = false;
    QString workspaceTitle, workspacePath;
    bool sessions = false;
    QString hint; // for those who may not manage the bot
    bool operator==(const BotCardView &) const = default;
};

BotCardView botCardView(const BotCardFacts &facts, const std::optional<OrvaneBot> &live,
                        const std::optional<BotRuntimeMetrics> &metrics,
                        const std::optional<BotDeviceCredential> &credential, bool appOnline);

// The console's first eight recent sessions, the current one marked.
QList<BotConsoleSessionRow> botConsoleSessions(const OrvaneBot &bot, const QDateTime &now);

// "5 轮 · 3 小时前"; "岚驿会话" when there is nothing to say.
QString botSessionSubtitle(const BotLocalSessionSummary &session, const QDateTime &now);

// The texts the console posts into the hall.
QString botConsoleStopCommand(const QString &botName);
QString botConsoleNewSessionCommand(const QString &botName);
QString botConsoleResumeCommand(const QString &botName, const QString &sessionId);

// A compaction failure's text without the first "Bad state: ".
QString botCompactionFailureText(QString message);

} // namespace orvane::bots
