#pragma once

// What this device's own model runner offers the bot pages: the credential
// kept for an on-device bot, the reset and compaction of that bot's hall
// session, and the replies it is streaming into a conversation. Until the runner is installed in its place, nothing
// runs on the device: no bot has a credential and a reset goes to the service alone.

#include "core/providers/provider.h"
#include "features/bots/api/bot_card.h"
#include "features/bots/api/bot_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::bots {

// A reply this device's model is streaming into a conversation.
struct BotDeviceStream {
    QString botId;
    QString botName;
    QString phase; // "compacting", "error", or a phase of a running reply
    QString text;  // the reply so far
    std::optional<QString> error;
    bool operator==(const BotDeviceStream &) const = default;
};

class BotDeviceSessions : public QObject {
    Q_OBJECT

public:
    ~BotDeviceSessions() override = default;

    // Whether an on-device runner stands behind this.
    virtual bool present() const { return false; }
    virtual std::optional<BotDeviceCredential> credential(const QString &botId) const
    {
        Q_UNUSED(botId);
        return std::nullopt;
    }
    // Deletes the bot's on-device hall session and metrics and asks the
    // service to reset the context; true when the service was reached.
    virtual QCoro::Task<bool> resetBotSession(OrvaneBot bot, QString orvaneId);
    // Compacts the bot's on-device hall session; a refusal is thrown.
    virtual QCoro::Task<> compactBotSession(OrvaneBot bot);

    // The replies running in a conversation, one per bot.
    virtual QList<BotDeviceStream> streams(const QString &conversationId) const
    {
        Q_UNUSED(conversationId);
        return {};
    }
    // Stops every reply running in the conversation and clears its streams.
    virtual void stop(const QString &conversationId) { Q_UNUSED(conversationId); }

signals:
    // The credentials changed.
    void credentialsChanged();
    void streamsChanged(const QString &conversationId);
};

inline const Provider<BotDeviceSessions> botDeviceSessionsProvider{
    "botDeviceSessions", [](Ref &) { return std::make_shared<BotDeviceSessions>(); }};

} // namespace orvane::bots
