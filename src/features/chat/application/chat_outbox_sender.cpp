/*
 * Turns stored outbox entries back into messages and sends them in the background for rooms that
 * are closed. A pass over the outbox runs shortly after each build and on each step from
 * disconnected to connected. It skips entries that are not due, marks the rest in flight by
 * pending key and starts one detached coroutine for each. The coroutine picks the repository call
 * by message kind, clears the mark and settles the entry with the outcome. The number of marked
 * keys is the published state, from which the provider at the end derives a plain int.
 */
#include "features/chat/application/chat_outbox_sender.h"

#include "features/chat/api/chat_outbox_sending.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/data/chat_repository.h"

#include <QPointer>
#include <QTimer>

namespace orvane::chat {

namespace {

// The row goes through text because the message reader takes a map from a parsed JsonDocument; the
// message sits under the key "message". A missing or unreadable row gives nullopt, so one bad
// entry is passed over and the others still go out.
std::optional<ChatMessage> rowOf(const OutboxEntry &entry)
{
    if (!entry.row)
        return std::nullopt;
    try {
        const JsonDocument doc = JsonDocument::parse(writeJson(*entry.row));
        return ChatMessage::fromOutboxJson(jsonMap(doc.root(), "message"));
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("待发送消息无法读取"),
                                   entry.pendingKey + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

ChatSendOptions optionsOf(const ChatMessage &row)
{
    ChatSendOptions options;
    options.mentions = row.mentions;
    options.mentionAll = row.mentionAll;
    if (row.replyTo)
        options.replyToId = row.replyTo->messageId;
    return options;
}

// The sticker is tried before the emoji. A row with neither gives nullopt, and sendable() then
// keeps it away from sendRow(), which dereferences the result.
std::optional<StickerRef> stickerOf(const ChatMessage &row)
{
    if (const auto s = row.sticker())
        return StickerRef(*s);
    if (const auto e = row.emoji())
        return StickerRef(*e);
    return std::nullopt;
}

// Whether the row can go out as it is: text and stickers, and media whose
// upload had finished (the others need their file picked again).
bool sendable(const ChatMessage &row)
{
    switch (row.kind) {
    case ChatMessageKind::text:
        return true;
    case ChatMessageKind::sticker:
        return stickerOf(row).has_value();
    case ChatMessageKind::image:
    case ChatMessageKind::file:
    case ChatMessageKind::voice:
        // sendRow() dereferences attachmentId for these kinds, so this test is its precondition.
        return row.bodyString("attachmentId").has_value();
    default:
        return false;
    }
}

// The arguments are taken by value because the coroutine lives on after its caller has moved on;
// the shared pointer keeps the repository alive until the answer.
QCoro::Task<ChatMessage> sendRow(std::shared_ptr<ChatRepository> repo, ChatMessage row, QString key)
{
    const QString id = row.conversationId;
    const ChatSendOptions options = optionsOf(row);
    switch (row.kind) {
    case ChatMessageKind::sticker: {
        ChatMessage sent = co_await repo->sendSticker(id, *stickerOf(row), key, options);
        co_return sent;
    }
    case ChatMessageKind::image: {
        ChatMessage sent =
            co_await repo->sendImage(id, *row.bodyString("attachmentId"), row.bodyString("groupId"), key, options);
        co_return sent;
    }
    case ChatMessageKind::file: {
        ChatMessage sent = co_await repo->sendFile(id, *row.bodyString("attachmentId"), key, options);
        co_return sent;
    }
    case ChatMessageKind::voice: {
        ChatMessage sent = co_await repo->sendVoice(id, *row.bodyString("attachmentId"),
                                                    row.voiceDurationMs().value_or(500), key, options);
        co_return sent;
    }
    default: {
        ChatMessage sent = co_await repo->sendText(id, row.text(), key, options);
        co_return sent;
    }
    }
}

} // namespace

ChatOutboxSender::ChatOutboxSender() = default;

ChatOutboxSender::~ChatOutboxSender()
{
    m_disposed = true;
    m_subscriptions.clear();
}

ChatOutboxSenderState ChatOutboxSender::build(Ref &ref)
{
    // Clears what the dispose hook of an earlier build set. m_inFlight is kept, so sends still
    // waiting for an answer are not started twice.
    m_disposed = false;
    m_subscriptions.clear();
    m_userId = *ref.watch(sessionUserIdProvider);
    m_repo = ref.watch(chatRepositoryProvider);
    QPointer<ChatOutboxSender> self(this);
    ref.onDispose([self] {
        if (!self)
            return;
        self->m_disposed = true;
        self->m_subscriptions.clear();
    });
    if (const auto service = ref.watch(realtimeServiceProvider)) {
        m_connected = service->status().isConnected();
        m_subscriptions.push_back(service->statusChanges().listen([this](const RealtimeStatus &status) {
            const bool connected = status.phase == RealtimePhase::connected;
            const bool back = connected && !m_connected;
            m_connected = connected;
            if (back)
                sendQueued();
        }));
    }
    // At start and at sign-in (a change of user builds this anew).
    QTimer::singleShot(0, this, [self] {
        // Runs from the event loop once build() has returned, since sendQueued() publishes a state
        // of its own. The notifier may be gone or disposed by then.
        if (self && !self->m_disposed)
            self->sendQueued();
    });
    return ChatOutboxSenderState{int(m_inFlight.size())};
}

void ChatOutboxSender::sendQueued()
{
    if (m_disposed || !m_userId || !m_repo)
        return;
    const QString userId = *m_userId;
    for (const OutboxEntry &entry : ChatOutbox::allEntries(userId)) {
        // A failure the service gave waits for the user; so does an entry of an open room.
        if ((entry.failed && !entry.network) || m_inFlight.contains(entry.pendingKey) ||
            ChatOutbox::isRoomOpen(userId, entry.conversationId))
            continue;
        const std::optional<ChatMessage> row = rowOf(entry);
        if (!row || !sendable(*row))
            continue;
        // Marked before the coroutine starts, so a second pass, such as a reconnect right after
        // the start, finds the key and skips the entry.
        m_inFlight.insert(entry.pendingKey);
        publishSending();
        spawnDetached(this, sendEntry(userId, entry), "send a queued chat message");
    }
}

QCoro::Task<> ChatOutboxSender::sendEntry(QString userId, OutboxEntry entry)
{
    QPointer<ChatOutboxSender> self(this);
    const auto repo = m_repo;
    // sendQueued() has already read this same entry successfully, hence no test here.
    ChatMessage row = *rowOf(entry);
    row.conversationId = entry.conversationId;
    std::exception_ptr failure;
    try {
        co_await sendRow(repo, row, entry.pendingKey);
    } catch (...) {
        // Kept instead of handled here, so that the mark is cleared after a failure just as after
        // a success.
        failure = std::current_exception();
    }
    // Only the mark and the count need the notifier. Settling below works on the static outbox
    // with the coroutine's own copies.
    if (self) {
        self->m_inFlight.remove(entry.pendingKey);
        self->publishSending();
    }
    // A room opened meanwhile sends the row itself and settles it with its own answer.
    if (!failure || !ChatOutbox::isRoomOpen(userId, entry.conversationId))
        ChatOutbox::settle(userId, entry.conversationId, entry.pendingKey, !failure,
                           failure && ChatRoomController::isNetworkError(failure));
}

void ChatOutboxSender::publishSending()
{
    if (!m_disposed)
        setState(ChatOutboxSenderState{int(m_inFlight.size())});
}

// Watching this int also watches the sender, which is what keeps the sender at work.
const Provider<int> chatOutboxSendingProvider{"chatOutboxSending",
                                              [](Ref &ref) { return ref.watch(chatOutboxSenderProvider).sending; }};

} // namespace orvane::chat
