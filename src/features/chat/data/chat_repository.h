#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

// What every send may add after its kind's members: the mentioned user ids
// (sent only when there are any), mentioning everyone (sent only when true)
// and the message replied to.
struct ChatSendOptions {
    QStringList mentions;
    bool mentionAll = false;
    std::optional<QString> replyToId;
};

// The client of the conversations and messages resources: conversations,
// unread totals, message pages and search, sending by kind, recall, hiding,
// reactions, pins, forwarding, clearing, settings, read marks, direct
// conversations, a space's hall and its mutes. Holds nothing but the
// ApiClient.
//
// Ids and reaction keys become percent-encoded path segments (INVALID_ID,
// before anything is sent, for one that cannot be a segment). Malformed
// replies fail as INVALID_RESPONSE; every failure is an ApiException.
// Changes forget no cached answer, except clearHistory, which forgets the
// conversation's pages, searches and pins. The peek calls read the offline
// cache without the network and answer none for nothing readable.
class ChatRepository {
public:
    // The page the room reads first, peeks and writes back.
    static constexpr int kLatestPageLimit = 40;
    static constexpr int kSearchLimit = 30;

    explicit ChatRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    // Reading.
    QCoro::Task<QList<Conversation>> conversations() const;
    QCoro::Task<Conversation> conversation(QString id) const;
    QCoro::Task<ChatUnread> unread() const;
    // Ascending seq; before: lower seqs than that, after: higher ones.
    QCoro::Task<MessagePage> messages(QString id, int limit, std::optional<qint64> before = std::nullopt,
                                      std::optional<qint64> after = std::nullopt) const;
    QCoro::Task<MessagePage> searchMessages(QString id, QString q, std::optional<QString> senderId = std::nullopt,
                                            std::optional<qint64> beforeSeq = std::nullopt) const;
    QCoro::Task<QList<PinnedMessage>> pins(QString id) const;
    QCoro::Task<Conversation> orvaneHall(QString orvaneId) const;
    QCoro::Task<QList<HallMute>> hallMutes(QString orvaneId) const;

    // Sending; the result is the created message. The idempotency key is the
    // caller's (the room's pending key, the same on every attempt); an empty
    // one lets the client make a fresh key.
    QCoro::Task<ChatMessage> sendText(QString id, QString text, QString idempotencyKey,
                                      ChatSendOptions options = {}) const;
    QCoro::Task<ChatMessage> sendSticker(QString id, StickerRef sticker, QString idempotencyKey,
                                         ChatSendOptions options = {}) const;
    QCoro::Task<ChatMessage> sendImage(QString id, QString attachmentId, std::optional<QString> groupId = std::nullopt,
                                       QString idempotencyKey = {}, ChatSendOptions options = {}) const;
    QCoro::Task<ChatMessage> sendFile(QString id, QString attachmentId, QString idempotencyKey = {},
                                      ChatSendOptions options = {}) const;
    QCoro::Task<ChatMessage> sendVoice(QString id, QString attachmentId, qint64 durationMs, QString idempotencyKey,
                                       ChatSendOptions options = {}) const;
    // Always with a fresh key.
    QCoro::Task<ChatMessage> sendTaskCard(QString id, QString taskId, ChatSendOptions options = {}) const;

    // Changing.
    QCoro::Task<ChatMessage> recall(QString id, QString messageId) const;
    // Hidden for the signed-in user only.
    QCoro::Task<> hideMessage(QString id, QString messageId) const;
    // PUT to add, DELETE to remove; the result is the updated message.
    QCoro::Task<ChatMessage> react(QString id, QString messageId, ChatReaction reaction, bool add) const;
    QCoro::Task<> pin(QString id, QString messageId) const;
    QCoro::Task<> unpin(QString id, QString messageId) const;
    // The created copies, in order. A retry of the same forward passes the
    // key of its first attempt; without one the client makes a fresh key.
    QCoro::Task<QList<ChatMessage>> forwardMessages(QString id, QStringList messageIds, QString toConversationId,
                                                    QString idempotencyKey = {}) const;
    // The cleared seq; then forgets the conversation's cached pages, searches and pins.
    QCoro::Task<qint64> clearHistory(QString id) const;
    QCoro::Task<Conversation> setMuted(QString id, bool muted) const;
    QCoro::Task<> markRead(QString id, qint64 seq) const;
    QCoro::Task<Conversation> openDirect(QString userId) const;
    QCoro::Task<> muteMember(QString orvaneId, QString userId, int minutes) const;
    QCoro::Task<> unmuteMember(QString orvaneId, QString userId) const;

    // Cache reads: at once, never failing.
    std::optional<QList<Conversation>> peekConversations() const;
    std::optional<Conversation> peekConversation(const QString &id) const;
    // The latest page (limit 40, no before or after).
    std::optional<MessagePage> peekMessages(const QString &id) const;
    std::optional<QList<HallMute>> peekHallMutes(const QString &orvaneId) const;

    // Writes the newest 40 confirmed messages (in list order) as the cached
    // latest page, hasMore when hasMoreBefore or more than 40 were given;
    // writes nothing when no message has a cache form.
    void cacheLatestMessages(const QString &id, const QList<ChatMessage> &messages, bool hasMoreBefore) const;

    // Paths and queries as sent.
    static QString conversationPath(const QString &id);
    static QString messagesPath(const QString &id);
    static QueryParams messagesQuery(int limit, std::optional<qint64> before, std::optional<qint64> after);

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<ChatRepository> chatRepositoryProvider{
    QStringLiteral("chatRepository"),
    [](Ref &ref) { return std::make_shared<ChatRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::chat
