#pragma once

// The chat of the fake service: every space's hall, direct conversations,
// their messages with a per-conversation sequence, reactions, pins, read
// marks, clears, per-user settings and the hall mutes of each space. The
// resource is routes/chat_routes.cpp; changes are published over the realtime
// websocket to the members concerned (chat_message, chat_message_updated,
// chat_read, chat_conversation_changed, chat_pins_changed, bot_activity).

#include "core/time/clock.h"
#include "support/fake_service/fake_http.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

struct FakeChatReaction {
    QString key; // an emoji key ("e:fire") or a reaction sticker ("love")
    QStringList userIds;
};

struct FakeChatMessage {
    QString id;
    QString conversationId;
    qint64 seq = 0;
    QString kind;                    // TEXT, IMAGE, FILE, VOICE, STICKER, TASK_CARD, SYSTEM
    std::optional<QString> senderId; // none: written by the service itself
    boost::json::object body;
    std::optional<QString> attachmentId;
    QStringList mentions;
    bool mentionAll = false;
    std::optional<QString> replyToId;
    bool recalled = false;
    std::optional<QString> recalledBy;
    Clock::TimePoint createdAt;
    std::optional<Clock::TimePoint> editedAt;
    QList<FakeChatReaction> reactions;
    QSet<QString> hiddenFor; // users who deleted it for themselves
};

struct FakeChatPin {
    QString messageId;
    QString pinnedBy;
    Clock::TimePoint pinnedAt;
};

struct FakeConversation {
    QString id;
    QString kind; // ORVANE (a space's hall) or DIRECT
    std::optional<QString> orvaneId;
    QStringList userIds;             // the two users of a direct conversation
    qint64 lastSeq = 0;              // the last sequence handed out; never handed out again
    QList<FakeChatMessage> messages; // ascending seq
    QList<FakeChatPin> pins;         // newest first
    QHash<QString, qint64> lastReadSeq;
    QHash<QString, qint64> clearedSeq;
    QSet<QString> mutedBy;
    Clock::TimePoint createdAt;

    bool isHall() const { return kind == QLatin1String("ORVANE"); }
    FakeChatMessage *message(const QString &messageId);
    // Shown to the user: not hidden by them and above what they cleared.
    bool visibleTo(const FakeChatMessage &message, const QString &userId) const;
};

struct FakeHallMute {
    QString userId;
    Clock::TimePoint until;
};

// What a new message carries besides its sender.
struct FakeChatDraft {
    QString kind = QStringLiteral("TEXT");
    boost::json::object body;
    std::optional<QString> attachmentId;
    QStringList mentions;
    bool mentionAll = false;
    std::optional<QString> replyToId;
    std::optional<Clock::TimePoint> createdAt; // default: now
};

class FakeChat {
public:
    static constexpr int kPinLimit = 10;
    static constexpr qint64 kRecallWindowMs = 120000;

    explicit FakeChat(FakeService &service);
    ~FakeChat();

    // Conversations. A space's hall is made on first use.
    FakeConversation &hallOf(const QString &orvaneId);
    FakeConversation &directBetween(const QString &userA, const QString &userB);
    FakeConversation *conversation(const QString &id);
    QList<FakeConversation *> conversationsOf(const QString &userId);
    QStringList membersOf(const FakeConversation &conversation);
    bool isMember(const FakeConversation &conversation, const QString &userId);
    // The space role of a hall member (empty for direct conversations and outsiders).
    QString roleIn(const FakeConversation &conversation, const QString &userId);
    bool canPin(const FakeConversation &conversation, const QString &userId);
    bool canSend(const FakeConversation &conversation, const QString &userId);
    // The attachment scope of the conversation: the space id, or "conversation:<id>".
    QString scopeOf(const FakeConversation &conversation) const;

    // Appends a message with the next sequence and publishes chat_message to
    // the members (unless held back, see below).
    FakeChatMessage &append(FakeConversation &conversation, const std::optional<QString> &senderId, FakeChatDraft draft,
                            bool publish = true);
    // Test hook: a text message written by `userId`, published like any other.
    FakeChatMessage &postAs(const QString &conversationId, const QString &userId, const QString &text,
                            const QStringList &mentions = {});
    // Recalls as `byUserId`: content and attachment go, pins of it are dropped.
    void recall(FakeConversation &conversation, FakeChatMessage &message, const QString &byUserId);

    // Wire forms.
    boost::json::object messageJson(const FakeConversation &conversation, const FakeChatMessage &message);
    boost::json::object conversationJson(FakeConversation &conversation, const QString &viewerId);
    boost::json::object userJson(const QString &userId, const std::optional<QString> &orvaneId = std::nullopt);
    boost::json::object pinJson(FakeConversation &conversation, const FakeChatPin &pin);
    QString previewOf(const FakeChatMessage &message);
    QString displayNameOf(const QString &userId, const std::optional<QString> &orvaneId = std::nullopt);
    qint64 unreadCount(const FakeConversation &conversation, const QString &userId) const;
    qint64 totalUnread(const QString &userId);

    // Hall mutes of a space (expired ones are dropped when read).
    QList<FakeHallMute> &mutesOf(const QString &orvaneId);
    std::optional<FakeHallMute> activeMute(const QString &orvaneId, const QString &userId);

    // Realtime.
    void publishMessage(const FakeConversation &conversation, const FakeChatMessage &message, bool updated);
    void publishToUsers(const QStringList &userIds, const boost::json::object &frame);
    void publishToMembers(const FakeConversation &conversation, const boost::json::object &frame);
    void publishConversationChanged(const FakeConversation &conversation, const QStringList &userIds);
    void publishPinsChanged(const FakeConversation &conversation, const QString &action, const QString &messageId);
    void publishRead(const FakeConversation &conversation, const QString &userId);
    // bot_activity to the members of a hall; `expiresAt` none lets the client pick its lifetime.
    void publishBotActivity(const FakeConversation &hall, const QString &botUserId, const QString &phase,
                            const std::optional<QString> &detail = std::nullopt,
                            const std::optional<Clock::TimePoint> &expiresAt = std::nullopt);

    // The social resource answers these (defaults: everyone is friends, no
    // remarks, no friend requests).
    std::function<bool(const QString &userA, const QString &userB)> areFriends;
    std::function<QString(const QString &viewerId, const QString &userId)> remarkOf;
    std::function<qint64(const QString &userId)> friendRequestCount;

    // ---- test hooks ----
    // The next `count` chat_message events are kept back instead of sent (a
    // client then sees a gap in the sequence); release sends them in order.
    void holdBackMessageEvents(int count = 1) { m_holdBack += count; }
    int heldEventCount() const { return int(m_held.size()); }
    void releaseHeldEvents();
    // The n-th send from now on (1: the next) answers this error and creates nothing.
    void failNthSend(int n, int status = 500, const QString &code = QStringLiteral("INTERNAL_ERROR"));
    // The n-th upload ticket from now on (POST …/attachments) answers 500.
    void failNthUpload(int n);
    // Sends are carried out but their answers come late or are cut off halfway.
    void delaySendAnswers(qint64 ms, int times = 1);
    void loseSendAnswers(int times = 1);

    // A member who posts into a hall on a timer (with the space's bot
    // answering now and then), so that one person can watch live updates.
    void startLivePoster(const QString &orvaneId, const QString &posterId, qint64 intervalMs);
    void stopLivePoster();
    int livePostCount() const { return m_livePosts; }

    // ---- for the routes ----
    // A pending failure of the send being handled, if failNthSend chose it.
    std::optional<FakeResponse> takeSendFailure();
    QString newMessageId();
    // Message ids become prefix + a running number ("msg_" unless set). The
    // development service gives each start a prefix of its own: its chats
    // start anew, while a client keeps the earlier start's messages by id.
    void setMessageIdPrefix(const QString &prefix) { m_messageIdPrefix = prefix; }
    // Idempotent creates: user + key -> what the first request made, and a
    // fingerprint of that request.
    struct Replay {
        QString fingerprint;
        QStringList messageIds;
    };
    QHash<QString, Replay> &replays() { return m_replays; }
    FakeService &service() { return m_service; }

private:
    void livePost();

    FakeService &m_service;
    std::vector<std::unique_ptr<FakeConversation>> m_conversations; // stable addresses
    QHash<QString, QList<FakeHallMute>> m_mutes;
    QHash<QString, Replay> m_replays;
    quint64 m_nextMessage = 1;
    QString m_messageIdPrefix = QStringLiteral("msg_");
    quint64 m_nextDirect = 1;
    int m_holdBack = 0;
    QList<QPair<QStringList, boost::json::object>> m_held; // audience and frame
    int m_sendsSeen = 0;
    int m_failSendAt = 0;
    int m_failSendStatus = 500;
    QString m_failSendCode;
    int m_uploadsSeen = 0;
    int m_failUploadAt = 0;
    QMetaObject::Connection m_uploadWatch;
    std::unique_ptr<ClockTimer> m_liveTimer;
    QString m_liveOrvaneId;
    QString m_livePoster;
    int m_livePosts = 0;
};

// The chat state of a service (made with it, gone with it).
FakeChat &fakeChat(FakeService &service);

// The demo conversations (after FakeStore::seedDemo and seedDemoAttachments):
// the demo space's hall with `hallMessages` messages of every kind (300 by
// default, the newest few unread), a direct chat of the demo account with a
// second demo member, and one pin.
constexpr int kDemoHallMessages = 300;
void seedDemoChat(FakeService &service, int hallMessages = kDemoHallMessages);
// When each of a demo hall's `messages` messages was written, counted from
// the first: the default hall evenly over three days, a longer one in bursts
// of messages a minute or so apart with pauses between them.
std::vector<Clock::TimePoint::duration> demoHallPace(int messages);

// The reaction keys the service accepts, and the sticker keys a STICKER
// message may carry, each with its label.
bool isReactionKey(const QString &key);
std::optional<QString> stickerLabel(const QString &key);

} // namespace orvane::test
