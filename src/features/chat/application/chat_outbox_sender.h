#pragma once

// Sends what the signed-in user's outbox holds for rooms that are not open:
// at start, at sign-in and whenever the realtime connection returns, the
// rows on their way and those that failed for lack of network go out under
// their own keys, and each answer settles its entry. An open room sends its
// own rows. Works while something watches chatOutboxSenderProvider (the
// signed-in shell does).

#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "features/chat/application/chat_outbox.h"

#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

class ChatRepository;

struct ChatOutboxSenderState {
    int sending = 0; // entries whose answer is awaited
    friend bool operator==(const ChatOutboxSenderState &, const ChatOutboxSenderState &) = default;
};

class ChatOutboxSender : public Notifier<ChatOutboxSenderState> {
    Q_OBJECT
public:
    ChatOutboxSender();
    ~ChatOutboxSender() override;

    ChatOutboxSenderState build(Ref &ref) override;

    // Sends every entry due now that no open room or earlier call is sending.
    void sendQueued();

private:
    QCoro::Task<> sendEntry(QString userId, OutboxEntry entry);
    void publishSending();

    std::optional<QString> m_userId;
    std::shared_ptr<ChatRepository> m_repo;
    std::vector<EventSubscription> m_subscriptions;
    QSet<QString> m_inFlight; // pending keys
    bool m_connected = false;
    bool m_disposed = false;
};

inline const NotifierProvider<ChatOutboxSender> chatOutboxSenderProvider{"chatOutboxSender"};

} // namespace orvane::chat
