#pragma once

// The signed-in user's conversations, sorted for the messages tab: the cached
// list first and a silent reload, rows patched from realtime chat events, and
// a reload 250 ms after the last of a burst of signals (a task published, a
// change of a space or its members, friends, a reconnect, an event the list
// cannot apply). Only the newest reload's answer is applied, whatever order
// the answers arrive in.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/time/clock.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/api/conversation_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::chat {

// ---- rules shared by the list and the unread totals ----

// A new list in display order: pinned rows first, then the newer activity
// (the last message's time, else updatedAt), then the earlier pin, then the
// title by UTF-16 code units. The input is not changed.
QList<Conversation> sortConversations(const QList<Conversation> &conversations, const QStringList &pinnedIds);

// Whether a chat event raises the unread counts: a new message with a sender
// who is not `signedInUserId`, outside the open room and outside the muted
// conversations.
bool countsAsUnread(const ChatFeedEvent &event, const std::optional<QString> &signedInUserId);

// The subscriptions both controllers keep: the chat feed's events to onChat;
// a refused chat event, a published task, a change of a space or its members,
// friends changed and a reconnect to onSignal. Empty while nobody is signed in.
std::vector<EventSubscription> watchChatSignals(Ref &ref, std::function<void()> onSignal,
                                                std::function<void(const ChatFeedEvent &)> onChat);

// A row of the messages tab.
class ConversationRow {
    Q_GADGET
    QML_VALUE_TYPE(conversationRow)
    Q_PROPERTY(QString conversationId MEMBER conversationId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(bool hall MEMBER hall FINAL)
    Q_PROPERTY(QString avatar MEMBER avatar FINAL)
    Q_PROPERTY(QString preview MEMBER preview FINAL)
    Q_PROPERTY(int unreadCount MEMBER unreadCount FINAL)
    Q_PROPERTY(bool muted MEMBER muted FINAL)
    Q_PROPERTY(bool pinned MEMBER pinned FINAL)
    Q_PROPERTY(QString orvaneId MEMBER orvaneId FINAL)
    Q_PROPERTY(QString peerId MEMBER peerId FINAL)
    Q_PROPERTY(double activityAt MEMBER activityAt FINAL)
    Q_PROPERTY(double lastSeq MEMBER lastSeq FINAL)
    Q_PROPERTY(QString line MEMBER line FINAL)
    Q_PROPERTY(bool draft MEMBER draft FINAL)
    Q_PROPERTY(bool mention MEMBER mention FINAL)
    Q_PROPERTY(bool fresh MEMBER fresh FINAL)
    Q_PROPERTY(QString timeLabel MEMBER timeLabel FINAL)
    Q_PROPERTY(QString avatarName MEMBER avatarName FINAL)
    Q_PROPERTY(bool peerGone MEMBER peerGone FINAL)
    Q_PROPERTY(int pulse MEMBER pulse FINAL)

public:
    QString conversationId, title;
    bool hall = false;
    QString avatar, preview;
    int unreadCount = 0;
    bool muted = false;
    bool pinned = false;
    QString orvaneId, peerId;
    double activityAt = 0; // milliseconds since the epoch
    double lastSeq = 0;
    QString line;         // the preview line: the draft, else the last message
    bool draft = false;   // the line is the draft
    bool mention = false; // a hall whose unread last message mentions the user
    bool fresh = false;   // unread and not muted
    QString timeLabel;
    QString avatarName;    // the space's name or the peer's shown name
    bool peerGone = false; // a direct chat with someone who is no longer a friend
    int pulse = 0;         // rises each time a shown row's lastSeq rises

    bool operator==(const ConversationRow &) const = default;
};

class ConversationsController : public ORVANE_ASYNC_NOTIFIER(QList<orvane::chat::Conversation>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ConversationsHandle")
    Q_PROPERTY(orvane::ListModelBase *conversations READ conversations CONSTANT FINAL)

public:
    static constexpr qint64 reloadDelayMs = 250;

    ConversationsController();
    ~ConversationsController() override;

    QCoro::Task<QList<Conversation>> build(Ref ref) override;

    // Reloads the list. Silent: a failure of the service is swallowed; else it
    // is raised. The list stays as it was on failure.
    QCoro::Task<> refresh(bool silent = false);
    // After the room's read mark was accepted: the conversation's rows read up
    // to seq with nothing unread; the order stays.
    void markLocallyRead(const QString &conversationId, qint64 seq);

    ListModelBase *conversations() { return &m_rows; }

private:
    void schedule();
    void onChat(const ChatFeedEvent &event);
    void publish(QList<Conversation> list);
    void present();
    ConversationRow rowOf(const Conversation &c) const;
    // Gives a row its pulse count: one more when the row was shown with a lower lastSeq.
    void track(ConversationRow &row);

    std::vector<EventSubscription> m_subscriptions;
    std::unique_ptr<ClockTimer> m_timer;
    QStringList m_pins;
    std::optional<QString> m_userId;
    quint64 m_requested = 0; // reloads started, the build's load included
    quint64 m_applied = 0;   // the reload whose answer the list shows
    bool m_disposed = false;
    // Set while an event's patch has already put its row into the model.
    bool m_patched = false;
    KeyedListModel<ConversationRow> m_rows;
    struct Seen {
        qint64 lastSeq = 0;
        int pulse = 0;
    };
    QHash<QString, Seen> m_seen;
    int m_draftsToken = 0;
};

inline const AsyncNotifierProvider<ConversationsController> conversationsProvider{"conversations", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ConversationsHandle, orvane::chat::ConversationsController, conversationsProvider)

} // namespace orvane::chat
