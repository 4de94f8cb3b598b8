#pragma once

// The space's on-device bots as the open hall sees them: the room hands them
// the user's new messages and the reactions the user stores on their
// messages, and has them load their saved context metrics once. The on-device
// bots' feature puts its runner here (installLocalDirectDeviceSessions,
// before the container's first use); without it nothing is handed over.

#include "core/providers/provider.h"
#include "features/bots/api/bot_models.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

class HallBots {
public:
    using Notice = std::function<void(const QString &)>;

    virtual ~HallBots() = default;

    // A new confirmed hall message written here. Returns when every turn it
    // started has ended.
    virtual QCoro::Task<> handleHallMessage(QList<bots::OrvaneBot> bots, int humanMemberCount,
                                            Conversation conversation, std::optional<QString> defaultBotUserId,
                                            ChatMessage message, Notice notice, QList<ChatMessage> roomMessages,
                                            QString myUserId) = 0;
    // The user toggled a reaction on a message; countsBefore are the users
    // per reaction key before the toggle.
    virtual QCoro::Task<> handleHallReaction(QList<bots::OrvaneBot> bots, int humanMemberCount, QString actorName,
                                             QString actorId, Conversation conversation,
                                             std::optional<QString> defaultBotUserId, Notice notice, QString myUserId,
                                             QMap<QString, int> countsBefore, ChatMessage message) = 0;
    // Loads the saved metrics of the on-device bots once per user and epoch.
    virtual QCoro::Task<> hydrateMetricsForBots(QList<bots::OrvaneBot> bots) = 0;
    // A notice of the bots (a bot without its key on this device) as the
    // failure it is.
    virtual void reportNotice(const QString &text) const = 0;
};

// None unless the on-device bots' feature answers it.
inline const Provider<HallBots> hallBotsProvider{QStringLiteral("hallBots"),
                                                 [](Ref &) { return std::shared_ptr<HallBots>(); }};

} // namespace orvane::chat
