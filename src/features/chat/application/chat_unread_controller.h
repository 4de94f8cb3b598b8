#pragma once

// The unread totals behind the badges: loaded once, raised by one for each new
// message that counts as unread, and reloaded 300 ms after the last of a
// burst of signals (read marks, edited messages, a published task, a change
// of a space or its members, friends, a reconnect). Only the newest reload's
// answer is applied; a failed reload keeps the last totals.

#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/time/clock.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/api/conversation_models.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::chat {

class ChatUnreadController : public ORVANE_ASYNC_NOTIFIER(orvane::chat::ChatUnread) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatUnreadHandle")
    Q_PROPERTY(int messages READ messages NOTIFY countsChanged FINAL)
    Q_PROPERTY(int friendRequests READ friendRequests NOTIFY countsChanged FINAL)

public:
    static constexpr qint64 reloadDelayMs = 300;

    ChatUnreadController();
    ~ChatUnreadController() override;

    QCoro::Task<ChatUnread> build(Ref ref) override;
    // Reloads the totals; a failure of the service keeps the old ones.
    QCoro::Task<> refresh();
    // The same, for a page or the room (nobody waits for it).
    Q_INVOKABLE void requestRefresh();

    int messages() const;
    int friendRequests() const;

signals:
    void countsChanged();

private:
    void schedule();
    void onChat(const ChatFeedEvent &event);

    std::vector<EventSubscription> m_subscriptions;
    std::unique_ptr<ClockTimer> m_timer;
    std::optional<QString> m_userId;
    quint64 m_requested = 0;
    quint64 m_applied = 0;
    bool m_disposed = false;
    ChatUnread m_shown;
};

inline const AsyncNotifierProvider<ChatUnreadController> chatUnreadProvider{"chatUnread"};
ORVANE_PROVIDER_HANDLE(ChatUnreadHandle, orvane::chat::ChatUnreadController, chatUnreadProvider)

} // namespace orvane::chat
