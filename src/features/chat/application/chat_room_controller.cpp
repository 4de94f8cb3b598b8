#include "features/chat/application/chat_room_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/latch.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/chat_outbox.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include <qcoro/qcorosignal.h>

#include <boost/json.hpp>

namespace orvane::chat {

namespace {

constexpr int kLatestLimit = ChatRepository::kLatestPageLimit; // 40
constexpr int kOlderLimit = 40;
constexpr int kFillLimit = 100;
constexpr int kFillPages = 5;
constexpr int kRevealPages = 20;
constexpr int kMaxPins = 10;
constexpr qint64 kVoiceMinMs = 500;
constexpr qint64 kVoiceMaxMs = 60000;

boost::json::string_view jsonView(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

QString jsonText(const boost::json::object *o, std::string_view key)
{
    if (!o)
        return {};
    const auto *v = o->if_contains(key);
    if (!v || !v->is_string())
        return {};
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

boost::json::object bodyOf(const ChatMessage &m)
{
    return m.body ? *m.body : boost::json::object();
}

// The message of a realtime event; throws when it does not read.
ChatMessage messageOfEvent(const boost::json::object &object)
{
    const JsonDocument doc = JsonDocument::parse(writeJson(object));
    return ChatMessage::fromJson(jsonMap(doc.root(), "message"));
}

ChatMessage messageOfOutbox(const boost::json::object &object)
{
    const JsonDocument doc = JsonDocument::parse(writeJson(object));
    return ChatMessage::fromOutboxJson(jsonMap(doc.root(), "message"));
}

// The idempotency key the service echoes with a message it created, when it does.
std::optional<QString> echoedKey(const ChatMessage &m)
{
    const QString key = jsonText(m.raw.get(), "idempotencyKey");
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

std::optional<QString> attachmentIdOf(const ChatMessage &m)
{
    if (m.attachment && !m.attachment->id.isEmpty())
        return m.attachment->id;
    return m.bodyString("attachmentId");
}

// Whether the pending row and the server message carry the same content.
bool sameContent(const ChatMessage &row, const ChatMessage &message)
{
    if (row.kind != message.kind)
        return false;
    switch (row.kind) {
    case ChatMessageKind::text:
        return row.text().trimmed() == message.text().trimmed();
    case ChatMessageKind::sticker:
        return row.bodyString("sticker") && row.bodyString("sticker") == message.bodyString("sticker");
    case ChatMessageKind::image:
    case ChatMessageKind::file:
    case ChatMessageKind::voice: {
        const auto mine = row.bodyString("attachmentId");
        return mine && mine == attachmentIdOf(message);
    }
    default:
        return false;
    }
}

bool containsReplyTo(const ChatMessage &m, const QString &messageId)
{
    return m.replyTo && m.replyTo->messageId == messageId && !m.replyTo->unavailable;
}

ChatMessage withReplyUnavailable(const ChatMessage &m)
{
    if (!m.replyTo || m.replyTo->unavailable)
        return m;
    ChatMessage copy = m;
    copy.replyTo = m.replyTo->copyWith(QString(), true);
    return copy;
}

} // namespace

struct ChatUploadRun {
    std::shared_ptr<Latch> done = std::make_shared<Latch>();
    std::optional<QString> attachmentId;
    std::exception_ptr error;
};

namespace {

// Runs one upload to its end; never throws (the outcome holds the failure).
QCoro::Task<> driveUpload(std::shared_ptr<ChatUploadRun> outcome, ChatUploadFn upload, PreparedUpload file)
{
    try {
        if (!upload)
            throw ApiException(QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("原文件已不可用，请重新选择后发送"));
        QString id = co_await upload(file);
        outcome->attachmentId = id;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done->set();
}

QCoro::Task<> purgeScopeQuietly(std::shared_ptr<AttachmentRepository> attachments, QString conversationId)
{
    try {
        co_await attachments->purgeScope(AttachmentRepository::conversationScope(conversationId));
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("清理私聊附件缓存失败"));
    }
}

} // namespace

qint64 ChatRoomState::lastSeq() const
{
    qint64 seq = conversation.lastSeq;
    if (rows)
        seq = std::max(seq, rows->heldSeq());
    return seq;
}

ChatRoomController::ChatRoomController() = default;

ChatRoomController::~ChatRoomController() = default;

const ChatRoomState &ChatRoomController::current() const
{
    static const ChatRoomState empty;
    return m_latest ? *m_latest : empty;
}

// ---- state ----

void ChatRoomController::publish(ChatRoomState next)
{
    if (m_disposed || !mounted())
        return;
    // Against what was last announced: a step may have set the flags on the
    // held state before it publishes it.
    const bool pagingBefore =
        m_shownPaging && m_shownPaging->first == next.hasMoreBefore && m_shownPaging->second == next.loadingMore;
    m_shownPaging = std::pair(next.hasMoreBefore, next.loadingMore);
    next.rows = m_rows;
    next.rowsChange = m_rows->takeChange();
    next.rowsSince = m_revision;
    next.revision = ++m_revision;
    m_latest = next;
    setData(std::move(next));
    if (!pagingBefore)
        emit pagingChanged();
    emit rowsChanged();
}

void ChatRoomController::publishRows()
{
    if (!m_latest)
        return;
    publish(*m_latest);
}

QString ChatRoomController::rowKeyOf(const ChatMessage &message) const
{
    if (message.pendingKey)
        return *message.pendingKey;
    const auto it = m_keyOfId.constFind(message.id);
    return it == m_keyOfId.cend() ? message.id : *it;
}

std::optional<ChatMessage> ChatRoomController::rowOfKey(const QString &key) const
{
    if (const ChatMessage *m = m_rows->findPending(key))
        return *m;
    const QString id = m_idOfKey.value(key, key);
    if (const ChatMessage *m = m_rows->findConfirmed(id))
        return *m;
    return std::nullopt;
}

void ChatRoomController::mergeMessages(std::vector<ChatMessage> messages)
{
    if (!m_latest || messages.empty())
        return;
    std::vector<ChatMessage> rest;
    rest.reserve(messages.size());
    for (ChatMessage &m : messages) {
        if (m_hidden.contains(m.id)) {
            m_hidden.insert(m.id, m); // kept aside until the hide is answered
            continue;
        }
        // A page may hold a message this client is still waiting for (an
        // answer lost on the way): the service says which row it was.
        if (!m_rows->pending().empty() && !m_keyOfId.contains(m.id)) {
            if (const auto key = echoedKey(m); key && m_rows->findPending(*key)) {
                adoptInto(*key, m);
                continue;
            }
        }
        if (m_keyOfId.contains(m.id))
            m.madeHere = true; // it replaced a row made here
        rest.push_back(std::move(m));
    }
    m_rows->merge(std::move(rest));
    pruneGaps();
    publishRows();
}

void ChatRoomController::pruneGaps()
{
    if (!m_latest)
        return;
    QList<RoomGap> kept;
    for (const RoomGap &gap : m_latest->gaps) {
        if (gap.beforeSeq > gap.afterSeq + 1)
            kept.append(gap);
    }
    m_latest->gaps = kept;
}

// A gap from `reached` up to the next message held above it, if any is missing.
void ChatRoomController::addGapAfter(qint64 reached)
{
    if (!m_latest)
        return;
    const auto &confirmed = m_rows->confirmed();
    auto next = std::upper_bound(confirmed.begin(), confirmed.end(), reached,
                                 [](qint64 s, const ChatMessage &m) { return s < m.seq; });
    if (next == confirmed.end() || next->seq <= reached + 1)
        return;
    QList<RoomGap> &gaps = m_latest->gaps;
    gaps.removeIf([&](const RoomGap &g) { return g.afterSeq >= reached && g.beforeSeq <= next->seq; });
    for (const RoomGap &g : gaps) {
        if (g.afterSeq <= reached && g.beforeSeq >= next->seq)
            return; // already inside a known gap
    }
    gaps.append({reached, next->seq});
    std::sort(gaps.begin(), gaps.end(), [](const RoomGap &a, const RoomGap &b) { return a.afterSeq < b.afterSeq; });
    publishRows();
}

// ---- build ----

QCoro::Task<ChatRoomState> ChatRoomController::build(Ref ref, QString conversationId)
{
    m_disposed = false;
    m_conversationId = conversationId;
    m_userId = *ref.watch(sessionUserIdProvider);
    const auto repo = ref.read(chatRepositoryProvider);
    m_repo = repo;
    if (!m_catchUpTimer) {
        m_catchUpTimer = Clock::instance().createTimer();
        m_readTimer = Clock::instance().createTimer();
        m_pinsTimer = Clock::instance().createTimer();
        m_flushTimer = Clock::instance().createTimer();
        for (auto *t : {m_catchUpTimer.get(), m_readTimer.get(), m_pinsTimer.get(), m_flushTimer.get()})
            t->setSingleShot(true);
        QPointer<ChatRoomController> self(this);
        m_catchUpTimer->setCallback([self] {
            if (self && !self->m_disposed)
                spawnDetached(self.data(), self->catchUpNow(self->m_catchUpRefresh), "chat room catch-up");
        });
        m_readTimer->setCallback([self] {
            if (!self || self->m_disposed)
                return;
            const qint64 seq = self->m_readTarget;
            if (seq <= self->m_readMark)
                return;
            self->m_readMark = seq;
            spawnDetached(self.data(), self->reportRead(seq), "chat read mark");
        });
        m_pinsTimer->setCallback([self] {
            if (self && !self->m_disposed)
                spawnDetached(self.data(), self->refreshPins(), "chat pins");
        });
        m_flushTimer->setCallback([self] {
            if (self && !self->m_disposed)
                self->flushLocalCache(self->m_repo);
        });
    }
    ref.onDispose([this, repo] {
        m_repo = repo;
        disposeRoom();
    });

    m_subscriptions.clear();
    const auto service = ref.watch(realtimeServiceProvider);
    if (service) {
        m_connected = service->status().isConnected();
        m_subscriptions.push_back(service->chatEvents().listen([this](const RealtimeChatEvent &event) {
            if (event.conversationId == m_conversationId)
                onChatEvent(event);
        }));
        m_subscriptions.push_back(service->taskEvents().listen([this](const RealtimeTaskEvent &event) {
            if (event.type == QLatin1String("TASK_PUBLISHED"))
                scheduleCatchUp();
        }));
        m_subscriptions.push_back(service->orvaneChanges().listen([this](const RealtimeOrvaneChange &change) {
            if (change.scope == OrvaneChangeScope::members)
                scheduleCatchUp();
        }));
        m_subscriptions.push_back(
            service->statusChanges().listen([this](const RealtimeStatus &status) { onStatus(status); }));
    }
    ref.watch(chatRepositoryProvider);

    // A rebuild starts from the service's rows again; the rows being sent stay.
    auto rows = std::make_shared<RoomRows>();
    for (const ChatMessage &m : m_rows->pending())
        rows->appendPending(m);
    m_rows = rows;
    restoreOutbox();

    std::optional<Conversation> conversation = peekSafely([&] { return repo->peekConversation(conversationId); });
    if (!conversation) {
        const auto all = peekSafely([&] { return repo->peekConversations(); });
        if (all) {
            for (const Conversation &c : *all) {
                if (c.id == conversationId) {
                    conversation = c;
                    break;
                }
            }
        }
    }
    const std::optional<MessagePage> page = peekSafely([&] { return repo->peekMessages(conversationId); });

    QPointer<ChatRoomController> self(this);
    ChatRoomState state;
    if (!conversation || !page) {
        state = co_await loadFromService(conversationId, repo);
    } else {
        state.conversation = *conversation;
        m_rows->merge(std::vector<ChatMessage>(page->items.begin(), page->items.end()));
        state.hasMoreBefore = page->hasMore;
        state.conversationFromCache = true;
    }
    state.rows = m_rows;
    state.rowsChange = m_rows->takeChange();
    state.rowsSince = m_revision;
    state.revision = ++m_revision;
    m_latest = state;
    if (m_shownPaging != std::pair(state.hasMoreBefore, state.loadingMore)) {
        m_shownPaging = std::pair(state.hasMoreBefore, state.loadingMore);
        emit pagingChanged();
    }
    const bool fromCache = state.conversationFromCache;
    QTimer::singleShot(0, this, [self, fromCache] {
        if (!self || self->m_disposed || !self->m_latest)
            return;
        if (fromCache)
            spawnDetached(self.data(), self->revalidate(), "chat room revalidation");
        else
            spawnDetached(self.data(), self->refreshPins(), "chat pins");
        // Rows this client was sending when it last stopped go out again now;
        // the failed ones wait for the user or the connection.
        QList<ChatMessage> resend;
        for (const ChatMessage &m : self->m_rows->pending()) {
            if (!m.failed && !self->m_mediaJobs.count(*m.pendingKey) && !self->m_lastAttemptMs.contains(*m.pendingKey))
                resend.append(m);
        }
        for (const ChatMessage &m : resend)
            spawnDetached(self.data(), self->retryQuietly(m), "resend chat message");
        if (self->m_connected)
            self->retryAfterReconnect();
    });
    if (!fromCache)
        scheduleRead(state.lastSeq());
    co_return state;
}

QCoro::Task<ChatRoomState> ChatRoomController::loadFromService(QString id, std::shared_ptr<ChatRepository> repo)
{
    auto conversationCall = repo->conversation(id);
    auto pageCall = repo->messages(id, kLatestLimit);
    Conversation conversation = co_await conversationCall;
    MessagePage page = co_await pageCall;
    ChatRoomState state;
    state.conversation = conversation;
    m_rows->merge(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
    state.hasMoreBefore = page.hasMore;
    co_return state;
}

QCoro::Task<> ChatRoomController::revalidate()
{
    QPointer<ChatRoomController> self(this);
    auto conversation = reloadConversation();
    auto latest = refreshLatest();
    auto pins = refreshPins();
    co_await conversation;
    co_await latest;
    co_await pins;
}

void ChatRoomController::disposeRoom()
{
    m_disposed = true;
    if (m_flushTimer)
        m_flushTimer->stop();
    if (m_cacheDirty)
        flushLocalCache(m_repo);
    for (auto *t : {m_catchUpTimer.get(), m_readTimer.get(), m_pinsTimer.get()}) {
        if (t)
            t->stop();
    }
    m_subscriptions.clear();
}

// ---- loading ----

QCoro::Task<qint64> ChatRoomController::fillForward(qint64 held, std::optional<qint64> until, bool *open)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    const QString id = m_conversationId;
    *open = true;
    for (int i = 0; i < kFillPages; ++i) {
        MessagePage page = co_await repo->messages(id, kFillLimit, std::nullopt, held);
        if (!self || self->m_disposed) {
            *open = false;
            co_return held;
        }
        if (!page.items.isEmpty())
            held = page.items.back().seq;
        self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
        if (!page.hasMore || (until && held >= *until - 1) || page.items.isEmpty()) {
            *open = false;
            co_return held;
        }
    }
    co_return held;
}

QCoro::Task<> ChatRoomController::refreshLatest()
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    const QString id = m_conversationId;
    try {
        MessagePage page = co_await repo->messages(id, kLatestLimit);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        const qint64 held = self->m_rows->heldSeq();
        const qint64 lowest = page.items.isEmpty() ? 0 : page.items.front().seq;
        self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
        if (!page.items.isEmpty() && held > 0 && held + 1 < lowest) {
            bool open = false;
            const qint64 reached = co_await self->fillForward(held, lowest, &open);
            if (!self || self->m_disposed || !self->m_latest)
                co_return;
            if (open)
                self->addGapAfter(reached);
        }
        self->scheduleRead(self->current().lastSeq());
    } catch (const ApiException &) {
        // The room keeps what it shows.
    }
}

QCoro::Task<> ChatRoomController::reloadConversation()
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    try {
        Conversation conversation = co_await repo->conversation(m_conversationId);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        ChatRoomState next = *self->m_latest;
        next.conversation = conversation;
        next.conversationFromCache = false;
        self->publish(std::move(next));
    } catch (const ApiException &) {
    }
}

void ChatRoomController::scheduleCatchUp(bool refreshConversation)
{
    if (!m_catchUpTimer || m_disposed)
        return;
    m_catchUpRefresh = refreshConversation;
    m_catchUpTimer->start(kCatchUpDelayMs);
}

QCoro::Task<> ChatRoomController::catchUpNow(bool refreshConversation)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || m_disposed)
        co_return;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    try {
        if (refreshConversation) {
            co_await reloadConversation();
            if (!self || self->m_disposed || !self->m_latest)
                co_return;
        }
        // First the holes live messages left (the newest one is already
        // held, so "after the held seq" would skip them), then what follows.
        const QList<RoomGap> holes = std::exchange(self->m_holes, {});
        QList<qint64> stillOpen;
        for (const RoomGap &hole : holes) {
            bool open = false;
            const qint64 reached = co_await self->fillForward(hole.afterSeq, hole.beforeSeq, &open);
            if (!self || self->m_disposed || !self->m_latest)
                co_return;
            if (open)
                stillOpen.append(reached);
        }
        bool open = false;
        const qint64 reached = co_await self->fillForward(self->m_rows->heldSeq(), std::nullopt, &open);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        if (open)
            stillOpen.append(reached);
        if (!stillOpen.isEmpty()) {
            // More than five pages behind: the newest messages now, and a gap
            // row for what lies between, filled on demand.
            MessagePage latest = co_await repo->messages(id, kLatestLimit);
            if (!self || self->m_disposed || !self->m_latest)
                co_return;
            self->mergeMessages(std::vector<ChatMessage>(latest.items.begin(), latest.items.end()));
            for (const qint64 from : stillOpen)
                self->addGapAfter(from);
        }
        self->scheduleRead(self->m_rows->heldSeq());
    } catch (const ApiException &) {
    }
    if (self && self->m_retryAfterCatchUp && !self->m_disposed) {
        self->m_retryAfterCatchUp = false;
        self->retryAfterReconnect();
    }
}

QCoro::Task<> ChatRoomController::fillGap(qint64 afterSeq)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || m_disposed || m_fillingGap)
        co_return;
    std::optional<RoomGap> gap;
    for (const RoomGap &g : m_latest->gaps) {
        if (g.afterSeq == afterSeq)
            gap = g;
    }
    if (!gap)
        co_return;
    m_fillingGap = true;
    bool open = false;
    qint64 reached = gap->afterSeq;
    std::exception_ptr failure;
    try {
        reached = co_await fillForward(gap->afterSeq, gap->beforeSeq, &open);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_fillingGap = false;
    if (failure)
        std::rethrow_exception(failure);
    if (self->m_disposed || !self->m_latest)
        co_return;
    self->m_latest->gaps.removeIf([&](const RoomGap &g) { return g.afterSeq == gap->afterSeq; });
    if (open)
        self->addGapAfter(reached);
    self->publishRows();
}

QCoro::Task<> ChatRoomController::loadOlder()
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || m_latest->loadingMore || !m_latest->hasMoreBefore || !m_rows->oldestConfirmed())
        co_return;
    const qint64 before = m_rows->oldestConfirmed()->seq;
    ChatRoomState next = *m_latest;
    next.loadingMore = true;
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        MessagePage page = co_await repo->messages(m_conversationId, kOlderLimit, before);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        self->m_latest->hasMoreBefore = page.hasMore;
        self->m_latest->loadingMore = false;
        self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
        self->publishRows();
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest) {
            ChatRoomState failed = *self->m_latest;
            failed.loadingMore = false;
            self->publish(std::move(failed));
        }
        throw;
    }
}

QCoro::Task<std::optional<ChatMessage>> ChatRoomController::revealMessage(QString messageId)
{
    RevealResult result = co_await revealMessageDetailed(std::move(messageId));
    co_return result.message;
}

QCoro::Task<ChatRoomController::RevealResult> ChatRoomController::revealMessageDetailed(QString messageId)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || m_disposed)
        co_return RevealResult{std::nullopt, RevealStatus::gone};
    if (const ChatMessage *m = m_rows->find(messageId))
        co_return RevealResult{*m, RevealStatus::found};
    if (m_revealing)
        co_return RevealResult{std::nullopt, RevealStatus::busy};
    m_revealing = true;
    RevealResult result{std::nullopt, RevealStatus::tooFar};
    std::exception_ptr failure;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    try {
        for (int i = 0; i < kRevealPages; ++i) {
            if (!self || self->m_disposed || !self->m_latest || !self->m_latest->hasMoreBefore ||
                !self->m_rows->oldestConfirmed()) {
                result.status = RevealStatus::gone;
                break;
            }
            const qint64 before = self->m_rows->oldestConfirmed()->seq;
            MessagePage page = co_await repo->messages(id, kFillLimit, before);
            if (!self || self->m_disposed || !self->m_latest) {
                result.status = RevealStatus::gone;
                break;
            }
            if (page.items.isEmpty()) {
                self->m_latest->hasMoreBefore = false;
                self->publishRows();
                result.status = RevealStatus::gone;
                break;
            }
            self->m_latest->hasMoreBefore = page.hasMore;
            for (const ChatMessage &m : page.items) {
                if (m.id == messageId)
                    result.message = m;
            }
            self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
            self->publishRows();
            if (result.message) {
                result.status = RevealStatus::found;
                break;
            }
            if (!page.hasMore) {
                result.status = RevealStatus::gone;
                break;
            }
        }
    } catch (const ApiException &) {
        result = RevealResult{std::nullopt, RevealStatus::loadFailed};
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->m_revealing = false;
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

// ---- live updates ----

void ChatRoomController::onChatEvent(const RealtimeChatEvent &event)
{
    if (!m_latest || m_disposed)
        return;
    switch (event.kind) {
    case ChatEventKind::message:
    case ChatEventKind::messageUpdated: {
        if (!event.message)
            return;
        ChatMessage message;
        try {
            message = messageOfEvent(*event.message);
        } catch (...) {
            scheduleCatchUp();
            return;
        }
        const bool created = event.kind == ChatEventKind::message;
        const qint64 held = m_rows->heldSeq();
        if (created && held > 0 && held + 1 < message.seq) {
            m_holes.append({held, message.seq});
            scheduleCatchUp();
        }
        markCacheDirty();
        if (created && adoptPending(message)) {
            scheduleRead(message.seq);
            return;
        }
        const QString id = message.id;
        const bool recalled = message.recalled;
        mergeMessages({message});
        if (created)
            scheduleRead(message.seq);
        else if (recalled)
            markRecalledEverywhere(id);
        else if (isPinned(id))
            schedulePinsRefresh();
        return;
    }
    case ChatEventKind::read:
        return;
    case ChatEventKind::conversationChanged:
        spawnDetached(this, reloadConversation(), "chat conversation reload");
        return;
    case ChatEventKind::pinsChanged:
        if (event.pinAction == ChatPinAction::unpinned && event.messageId) {
            ChatRoomState next = *m_latest;
            const qsizetype before = next.pins.size();
            next.pins.removeIf([&](const PinnedMessage &p) { return p.messageId == *event.messageId; });
            if (next.pins.size() != before) {
                ++m_pinsGeneration;
                publish(std::move(next));
            }
        }
        schedulePinsRefresh();
        return;
    }
}

void ChatRoomController::onStatus(const RealtimeStatus &status)
{
    const bool connected = status.phase == RealtimePhase::connected;
    if (connected && !m_connected && !m_disposed) {
        // The retry follows the catch-up, whose requests tell the client it
        // is online again (a send made before them is refused as offline).
        m_retryAfterCatchUp = true;
        scheduleCatchUp(true);
    }
    m_connected = connected;
}

void ChatRoomController::scheduleRead(qint64 seq)
{
    if (seq <= m_readMark || !m_readTimer || m_disposed)
        return;
    m_readTarget = seq;
    m_readTimer->start(kReadDelayMs);
}

QCoro::Task<> ChatRoomController::reportRead(qint64 seq)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    try {
        co_await repo->markRead(m_conversationId, seq);
        if (!self)
            co_return;
        self->tellListsRead(seq);
        self->refreshUnread();
    } catch (...) {
        if (self)
            self->m_readMark = 0; // the next mark reports again
    }
}

void ChatRoomController::markCacheDirty()
{
    if (m_disposed || !m_flushTimer)
        return;
    m_cacheDirty = true;
    m_flushTimer->start(kFlushDelayMs);
}

void ChatRoomController::flushLocalCache(const std::shared_ptr<ChatRepository> &repo)
{
    if (!m_latest || !repo)
        return;
    // Only the newest 40 confirmed rows are written; copying more is waste.
    const auto &confirmed = m_rows->confirmed();
    const size_t from = confirmed.size() > size_t(kLatestLimit + 1) ? confirmed.size() - size_t(kLatestLimit + 1) : 0;
    QList<ChatMessage> newest(confirmed.begin() + qsizetype(from), confirmed.end());
    repo->cacheLatestMessages(m_conversationId, newest, m_latest->hasMoreBefore || from > 0);
    m_cacheDirty = false;
}

// ---- pins ----

bool ChatRoomController::isPinned(const QString &messageId) const
{
    if (!m_latest)
        return false;
    for (const PinnedMessage &p : m_latest->pins) {
        if (p.messageId == messageId)
            return true;
    }
    return false;
}

void ChatRoomController::schedulePinsRefresh()
{
    if (m_pinsTimer && !m_disposed)
        m_pinsTimer->start(kPinsDelayMs);
}

QCoro::Task<> ChatRoomController::refreshPins()
{
    QPointer<ChatRoomController> self(this);
    if (m_disposed)
        co_return;
    if (m_pinsLoading) {
        m_pinsAgain = true;
        co_return;
    }
    m_pinsLoading = true;
    const auto repo = m_repo;
    try {
        QList<PinnedMessage> pins = co_await repo->pins(m_conversationId);
        if (!self)
            co_return;
        if (!self->m_disposed && self->m_latest) {
            ++self->m_pinsGeneration;
            ChatRoomState next = *self->m_latest;
            next.pins = pins;
            self->publish(std::move(next));
        }
    } catch (const ApiException &) {
    }
    if (!self)
        co_return;
    self->m_pinsLoading = false;
    if (self->m_pinsAgain && !self->m_disposed) {
        self->m_pinsAgain = false;
        self->schedulePinsRefresh();
    }
}

QCoro::Task<> ChatRoomController::setPinned(ChatMessage message, bool pinned)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || message.isPending() || message.seq < 1)
        co_return;
    const QList<PinnedMessage> previous = m_latest->pins;
    QList<PinnedMessage> pins;
    if (pinned) {
        PinnedMessage pin;
        pin.messageId = message.id;
        pin.kind = message.kind;
        pin.textPreview = chatMessagePreview(message);
        pin.senderDisplayName = message.sender ? message.sender->displayName : QString();
        pins.append(pin);
    }
    for (const PinnedMessage &p : previous) {
        if (p.messageId != message.id)
            pins.append(p);
    }
    if (pins.size() > kMaxPins)
        pins.resize(kMaxPins);
    ChatRoomState next = *m_latest;
    next.pins = pins;
    const quint64 generation = ++m_pinsGeneration;
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        if (pinned)
            co_await repo->pin(m_conversationId, message.id);
        else
            co_await repo->unpin(m_conversationId, message.id);
        if (self && !self->m_disposed)
            self->schedulePinsRefresh();
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest) {
            // Back to what the service holds: the list this change started
            // from, unless a load has replaced it since; then a reload, so the
            // room and the cached pins agree with the service.
            if (self->m_pinsGeneration == generation) {
                ChatRoomState undo = *self->m_latest;
                undo.pins = previous;
                self->publish(std::move(undo));
            }
            self->schedulePinsRefresh();
        }
        throw;
    }
}

QCoro::Task<> ChatRoomController::unpinById(QString messageId)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || !isPinned(messageId))
        co_return;
    const QList<PinnedMessage> previous = m_latest->pins;
    ChatRoomState next = *m_latest;
    next.pins.removeIf([&](const PinnedMessage &p) { return p.messageId == messageId; });
    const quint64 generation = ++m_pinsGeneration;
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        co_await repo->unpin(m_conversationId, messageId);
        if (self && !self->m_disposed)
            self->schedulePinsRefresh();
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest) {
            if (self->m_pinsGeneration == generation) {
                ChatRoomState undo = *self->m_latest;
                undo.pins = previous;
                self->publish(std::move(undo));
            }
            self->schedulePinsRefresh();
        }
        throw;
    }
}

void ChatRoomController::markRecalledEverywhere(const QString &messageId)
{
    if (!m_latest || m_disposed)
        return;
    bool changed = false;
    std::vector<ChatMessage> quoted;
    for (const ChatMessage &m : m_rows->confirmed()) {
        if (containsReplyTo(m, messageId))
            quoted.push_back(withReplyUnavailable(m));
    }
    for (ChatMessage &m : quoted)
        changed |= m_rows->replaceConfirmed(std::move(m));
    std::vector<ChatMessage> pendingQuotes;
    for (const ChatMessage &m : m_rows->pending()) {
        if (containsReplyTo(m, messageId))
            pendingQuotes.push_back(withReplyUnavailable(m));
    }
    for (ChatMessage &m : pendingQuotes)
        changed |= m_rows->replacePending(std::move(m));
    ChatRoomState next = *m_latest;
    const qsizetype pinsBefore = next.pins.size();
    next.pins.removeIf([&](const PinnedMessage &p) { return p.messageId == messageId; });
    const bool pinDropped = next.pins.size() != pinsBefore;
    if (pinDropped)
        ++m_pinsGeneration;
    if (changed || pinDropped)
        publish(std::move(next));
    if (pinDropped)
        schedulePinsRefresh();
}

// ---- operations ----

QCoro::Task<> ChatRoomController::hide(ChatMessage message)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest)
        co_return;
    const QString id = message.id;
    const ChatMessage *held = m_rows->findConfirmed(id);
    m_hidden.insert(id, held ? *held : message);
    m_rows->removeConfirmed(id);
    publishRows();
    const auto repo = m_repo;
    try {
        co_await repo->hideMessage(m_conversationId, id);
        if (!self)
            co_return;
        self->m_hidden.remove(id);
        self->refreshLists();
    } catch (const ApiException &) {
        if (self) {
            // Back with the newest copy seen meanwhile, not the one hidden.
            const ChatMessage latest = self->m_hidden.take(id);
            if (!self->m_disposed && self->m_latest)
                self->mergeMessages({latest});
        }
        throw;
    }
}

QCoro::Task<> ChatRoomController::recall(ChatMessage message)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    ChatMessage answer = co_await repo->recall(m_conversationId, message.id);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    self->mergeMessages({answer});
    if (answer.recalled)
        self->markRecalledEverywhere(answer.id);
}

QCoro::Task<> ChatRoomController::toggleReaction(ChatMessage message, ChatReaction reaction, QString userId)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || message.isPending())
        co_return;
    const ChatMessage *held = m_rows->findConfirmed(message.id);
    const ChatMessage base = held ? *held : message;
    ChatReaction toggled = reaction;
    bool add = true;
    for (const ChatReactionGroup &group : base.reactions) {
        if (group.reaction.emoji == reaction.emoji && group.mine(userId)) {
            toggled = group.reaction;
            add = false;
            break;
        }
    }
    const QList<ChatReactionGroup> before = base.reactions;
    const QString id = base.id;
    const quint64 generation = ++m_generation;
    m_reactionGeneration.insert(id, generation);
    if (held) {
        m_rows->replaceConfirmed(base.toggledReaction(toggled, userId));
        publishRows();
    }
    const auto repo = m_repo;
    try {
        ChatMessage answer = co_await repo->react(m_conversationId, id, toggled, add);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        if (self->m_reactionGeneration.value(id) != generation) {
            // A later toggle is on its way: its reactions stand until it is answered.
            if (const ChatMessage *now = self->m_rows->findConfirmed(id))
                answer.reactions = now->reactions;
        } else {
            self->m_reactionGeneration.remove(id);
        }
        self->mergeMessages({answer});
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest && self->m_reactionGeneration.value(id) == generation) {
            self->m_reactionGeneration.remove(id);
            // Only the reactions go back; a recall or an edit merged meanwhile stays.
            if (self->m_rows->updateConfirmed(id, [&](ChatMessage &m) { m.reactions = before; }))
                self->publishRows();
        }
        throw;
    }
}

QCoro::Task<QList<ChatMessage>> ChatRoomController::forwardMessages(QList<ChatMessage> messages, QString targetId,
                                                                    QString idempotencyKey)
{
    QPointer<ChatRoomController> self(this);
    QStringList ids;
    for (const ChatMessage &m : messages)
        ids.append(m.id);
    const auto repo = m_repo;
    QList<ChatMessage> copies = co_await repo->forwardMessages(m_conversationId, ids, targetId, idempotencyKey);
    if (self && !self->m_disposed && targetId == self->m_conversationId)
        self->mergeMessages(std::vector<ChatMessage>(copies.begin(), copies.end()));
    if (self)
        self->refreshLists();
    co_return copies;
}

QCoro::Task<> ChatRoomController::clearHistory()
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    const qint64 cleared = co_await repo->clearHistory(m_conversationId);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    self->m_rows->dropConfirmedUpTo(cleared);
    ChatRoomState next = *self->m_latest;
    next.hasMoreBefore = false;
    QList<RoomGap> gaps;
    for (const RoomGap &g : next.gaps) {
        if (g.beforeSeq > cleared + 1)
            gaps.append({std::max(g.afterSeq, cleared), g.beforeSeq});
    }
    next.gaps = gaps;
    self->m_latest->gaps = gaps;
    if (self->m_readMark < cleared)
        self->m_readMark = cleared;
    self->publish(std::move(next));
    self->tellListsRead(cleared);
    self->refreshLists();
    self->refreshUnread();
    if (!next.conversation.isHall() && self->mounted()) {
        // A direct chat's downloaded files go with its history; the clear
        // stands whatever happens to them.
        try {
            const auto attachments = self->ref().read(attachmentRepositoryProvider);
            spawnDetached(self.data(), purgeScopeQuietly(attachments, self->m_conversationId), "purge chat files");
        } catch (...) {
            AppLogger::instance().warn(QStringLiteral("清理私聊附件缓存失败"));
        }
    }
}

QCoro::Task<> ChatRoomController::setMuted(bool muted)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    Conversation conversation = co_await repo->setMuted(m_conversationId, muted);
    if (self) {
        if (!self->m_disposed && self->m_latest) {
            ChatRoomState next = *self->m_latest;
            next.conversation = conversation;
            next.conversationFromCache = false;
            self->publish(std::move(next));
        }
        // First, since a list that starts now shows its cached rows' muted set.
        self->refreshLists();
        self->refreshUnread();
    }
    QSet<QString> mutedIds = mutedConversationIds().value();
    mutedIds.remove(conversation.id);
    if (conversation.muted)
        mutedIds.insert(conversation.id);
    mutedConversationIds().set(mutedIds);
}

// ---- sending ----

ChatMessage ChatRoomController::makePending(ChatMessageKind kind, boost::json::object body, QString preview,
                                            ChatUser sender, QStringList mentions, bool mentionAll,
                                            std::optional<ChatReplySummary> replyTo)
{
    const QString key = QStringLiteral("pending-") + ApiClient::newIdempotencyKey();
    ChatMessage m;
    m.id = key;
    m.pendingKey = key;
    m.conversationId = m_conversationId;
    m.kind = kind;
    m.body = std::move(body);
    m.mentions = mentions;
    m.mentionAll = mentionAll;
    m.preview = preview;
    if (replyTo)
        m.replyTo = *replyTo;
    m.sender = sender;
    m.seq = 0;
    m.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    m.madeHere = true;
    return m;
}

void ChatRoomController::addPending(std::vector<ChatMessage> rows)
{
    for (ChatMessage &m : rows) {
        const QString key = *m.pendingKey;
        m_rows->appendPending(std::move(m));
        saveOutbox(key);
    }
    publishRows();
}

ChatSendOptions ChatRoomController::optionsOf(const ChatMessage &row) const
{
    ChatSendOptions options;
    options.mentions = row.mentions;
    options.mentionAll = row.mentionAll;
    if (row.replyTo)
        options.replyToId = row.replyTo->messageId;
    return options;
}

QCoro::Task<> ChatRoomController::sendText(QString text, ChatUser sender, QStringList mentions, bool mentionAll,
                                           std::optional<QString> replyToId, std::optional<ChatReplySummary> replyTo)
{
    if (!m_latest)
        co_return;
    const QByteArray utf8 = text.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::text, boost::json::object{{"text", jsonView(utf8)}}, text, sender,
                                  mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    addPending({row});
    ChatSendOptions options{mentions, mentionAll, replyToId};
    co_await deliverText(key, text, options);
}

QCoro::Task<> ChatRoomController::sendSticker(StickerRef sticker, ChatUser sender, bool mentionAll,
                                              QStringList mentions, std::optional<ChatReplySummary> replyTo,
                                              std::optional<QString> replyToId)
{
    if (!m_latest)
        co_return;
    const QByteArray wire = stickerRefKey(sticker).toUtf8();
    ChatMessage row =
        makePending(ChatMessageKind::sticker, boost::json::object{{"sticker", jsonView(wire)}},
                    QStringLiteral("[表情] ") + stickerRefLabel(sticker), sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    addPending({row});
    ChatSendOptions options{mentions, mentionAll, replyToId};
    co_await deliverSticker(key, sticker, options);
}

QCoro::Task<> ChatRoomController::deliverText(QString key, QString text, ChatSendOptions options)
{
    m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    co_await deliver(key, m_repo, m_repo->sendText(m_conversationId, text, key, options));
}

QCoro::Task<> ChatRoomController::deliverSticker(QString key, StickerRef sticker, ChatSendOptions options)
{
    m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    co_await deliver(key, m_repo, m_repo->sendSticker(m_conversationId, sticker, key, options));
}

QCoro::Task<> ChatRoomController::deliver(QString key, std::shared_ptr<ChatRepository> repo,
                                          QCoro::Task<ChatMessage> sending)
{
    QPointer<ChatRoomController> self(this);
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        ChatMessage answer = co_await std::move(sending);
        sent = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    repo.reset(); // held only while the request was under way
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (!self->noteFailure(key, failure))
            co_return;
        std::rethrow_exception(failure);
    }
    self->recordDelivery(key, *sent);
}

bool ChatRoomController::noteFailure(const QString &key, std::exception_ptr error)
{
    if (m_adopted.remove(key))
        return false; // the echo already showed the message
    if (m_idOfKey.contains(key))
        return false; // delivered meanwhile (an echo of an earlier attempt)
    if (isNetworkError(error))
        m_reconnectKeys.insert(key);
    if (m_disposed || !m_latest) {
        // Still remembered for the next time the room opens.
        if (ChatOutbox::contains(m_userId.value_or(QString()), m_conversationId, key)) {
            if (const ChatMessage *row = m_rows->findPending(key)) {
                ChatMessage failed = *row;
                failed.failed = true;
                m_rows->replacePending(failed);
                saveOutbox(key);
            }
        }
        return true;
    }
    markRowFailed(key);
    return true;
}

void ChatRoomController::markRowFailed(const QString &key)
{
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    ChatMessage failed = *row;
    failed.failed = true;
    m_rows->replacePending(failed);
    saveOutbox(key);
    publishRows();
}

void ChatRoomController::recordDelivery(const QString &key, ChatMessage sent)
{
    m_adopted.remove(key);
    m_reconnectKeys.remove(key);
    m_adoptedOriginal.remove(key);
    if (m_disposed || !m_latest) {
        dropOutbox(key);
        return;
    }
    // One id per key and one key per id. With two rows of equal content an
    // echo may have been taken by the other row: the answer says which.
    const QString earlier = m_idOfKey.value(key);         // what this row showed
    const QString previousKey = m_keyOfId.value(sent.id); // which row showed this message
    const bool crossed = !earlier.isEmpty() && earlier != sent.id && !previousKey.isEmpty() && previousKey != key;
    if (crossed) {
        // Each took the other's echo: they trade messages, both stay shown.
        m_keyOfId.insert(earlier, previousKey);
        m_idOfKey.insert(previousKey, earlier);
        m_rows->markAllChanged(); // a row elsewhere in the list takes another key
        m_adoptedOriginal.remove(previousKey);
    } else {
        if (!earlier.isEmpty() && earlier != sent.id) {
            // This row showed another message: it goes to the row of equal
            // content still waiting, or keeps its own id as its key.
            m_keyOfId.remove(earlier);
            m_rows->markAllChanged(); // the row that showed it goes back to its own key
            if (const ChatMessage *shown = m_rows->findConfirmed(earlier)) {
                const ChatMessage other = *shown;
                for (const ChatMessage &row : m_rows->pending()) {
                    if (*row.pendingKey != key && sameContent(row, other)) {
                        const QString otherKey = *row.pendingKey;
                        adoptInto(otherKey, other);
                        break;
                    }
                }
            }
        }
        if (!previousKey.isEmpty() && previousKey != key) {
            // This message was taken by another row, which is still being
            // sent: that row comes back as it was.
            m_idOfKey.remove(previousKey);
            m_adopted.remove(previousKey);
            const ChatMessage original = m_adoptedOriginal.take(previousKey);
            if (original.pendingKey) {
                m_rows->appendPending(original);
                saveOutbox(previousKey);
            }
        }
    }
    m_keyOfId.insert(sent.id, key);
    m_idOfKey.insert(key, sent.id);
    sent.madeHere = true;
    const qint64 seq = sent.seq;
    m_rows->confirmPending(key, std::move(sent));
    dropOutbox(key);
    pruneGaps();
    publishRows();
    scheduleRead(seq);
    markCacheDirty();
}

bool ChatRoomController::adoptPending(const ChatMessage &message)
{
    if (!m_latest || !m_userId || !message.sender || message.sender->id != *m_userId)
        return false;
    if (m_keyOfId.contains(message.id))
        return false; // the answer came first; the merge replaces it by id
    if (const auto key = echoedKey(message)) {
        if (!m_rows->findPending(*key))
            return false;
        adoptInto(*key, message);
        return true;
    }
    const qint64 now = Clock::instance().monotonicMs();
    for (const ChatMessage &row : m_rows->pending()) {
        if (!sameContent(row, message))
            continue;
        // A failed attempt may still have reached the service (an answer
        // lost on the way): its echo within the send window is that row.
        if (row.failed) {
            const auto at = m_lastAttemptMs.constFind(*row.pendingKey);
            if (at == m_lastAttemptMs.cend() || now - *at > kSendWindowMs)
                continue;
        }
        adoptInto(*row.pendingKey, message);
        return true;
    }
    return false;
}

void ChatRoomController::adoptInto(const QString &key, ChatMessage message)
{
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    m_adoptedOriginal.insert(key, *row);
    m_keyOfId.insert(message.id, key);
    m_idOfKey.insert(key, message.id);
    m_adopted.insert(key);
    m_reconnectKeys.remove(key);
    message.madeHere = true;
    m_rows->confirmPending(key, std::move(message));
    dropOutbox(key);
    publishRows();
}

bool ChatRoomController::isNetworkError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        static const QStringList codes{
            QStringLiteral("NETWORK_UNREACHABLE"), QStringLiteral("NETWORK_TIMEOUT"),
            QStringLiteral("NETWORK_DNS_FAILED"),  QStringLiteral("NETWORK_REFUSED"),
            QStringLiteral("NETWORK_TLS_FAILED"),  QStringLiteral("NETWORK_CLEARTEXT_BLOCKED"),
            QStringLiteral("NETWORK_LOOPBACK"),    QStringLiteral("OFFLINE_READ_ONLY")};
        return codes.contains(e.code());
    } catch (...) {
        return false;
    }
}

void ChatRoomController::holdMedia()
{
    ++m_mediaHolds;
    if (m_mediaHolds == 1 && mounted())
        m_keepAlive = ref().keepAlive();
}

void ChatRoomController::releaseMedia()
{
    m_mediaHolds = std::max(0, m_mediaHolds - 1);
    if (m_mediaHolds == 0)
        m_keepAlive.close();
}

QCoro::Task<> ChatRoomController::sendFile(PreparedUpload file, ChatUser sender, bool mentionAll, QStringList mentions,
                                           std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                                           ChatUploadFn upload)
{
    if (!m_latest)
        co_return;
    const QByteArray path = file.path.toUtf8();
    const QByteArray name = file.fileName.toUtf8();
    const QByteArray mime = file.mimeType.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::file,
                                  boost::json::object{{"localPath", jsonView(path)},
                                                      {"fileName", jsonView(name)},
                                                      {"mimeType", jsonView(mime)},
                                                      {"byteSize", file.byteSize}},
                                  QStringLiteral("[文件] ") + file.fileName, sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    const ChatSendOptions options{mentions, mentionAll, replyToId};
    MediaJob job;
    job.file = file;
    job.upload = upload;
    job.send = [repo, id, options](QString attachmentId, QString pendingKey) {
        return repo->sendFile(id, attachmentId, pendingKey, options);
    };
    m_mediaJobs[key] = std::move(job);
    addPending({row});
    co_await runMediaJob(key);
}

QCoro::Task<> ChatRoomController::sendVoice(PreparedUpload recording, qint64 durationMs, ChatUser sender,
                                            bool mentionAll, QStringList mentions,
                                            std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                                            ChatUploadFn upload)
{
    if (!m_latest)
        co_return;
    const qint64 duration = std::clamp(durationMs, kVoiceMinMs, kVoiceMaxMs);
    const QByteArray path = recording.path.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::voice,
                                  boost::json::object{{"localPath", jsonView(path)}, {"durationMs", duration}},
                                  QStringLiteral("[语音]"), sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    const ChatSendOptions options{mentions, mentionAll, replyToId};
    MediaJob job;
    job.file = recording;
    job.upload = upload;
    job.send = [repo, id, duration, options](QString attachmentId, QString pendingKey) {
        return repo->sendVoice(id, attachmentId, duration, pendingKey, options);
    };
    m_mediaJobs[key] = std::move(job);
    addPending({row});
    co_await runMediaJob(key);
}

QCoro::Task<> ChatRoomController::sendImages(QList<PreparedUpload> images, ChatUser sender, bool mentionAll,
                                             QStringList mentions, std::optional<ChatReplySummary> replyTo,
                                             std::optional<QString> replyToId, ChatUploadFn upload)
{
    if (!m_latest || images.isEmpty())
        co_return;
    std::optional<QString> groupId;
    if (images.size() >= 2)
        groupId = QStringLiteral("g") + ApiClient::newIdempotencyKey().remove(QLatin1Char('-'));
    const auto repo = m_repo;
    const QString id = m_conversationId;
    std::vector<ChatMessage> rows;
    std::vector<QString> keys;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const PreparedUpload &image = images[i];
        const bool last = i == images.size() - 1;
        const QByteArray path = image.path.toUtf8();
        boost::json::object body{{"localPath", jsonView(path)}};
        if (image.width && image.height) {
            body["width"] = *image.width;
            body["height"] = *image.height;
        }
        if (groupId) {
            const QByteArray g = groupId->toUtf8();
            body["groupId"] = jsonView(g);
        }
        ChatMessage row =
            makePending(ChatMessageKind::image, std::move(body), QStringLiteral("[图片]"), sender,
                        last ? mentions : QStringList(), last && mentionAll, last ? replyTo : std::nullopt);
        const QString key = *row.pendingKey;
        const ChatSendOptions options = last ? ChatSendOptions{mentions, mentionAll, replyToId} : ChatSendOptions{};
        MediaJob job;
        job.file = image;
        job.upload = upload;
        job.send = [repo, id, groupId, options](QString attachmentId, QString pendingKey) {
            return repo->sendImage(id, attachmentId, groupId, pendingKey, options);
        };
        m_mediaJobs[key] = std::move(job);
        keys.push_back(key);
        rows.push_back(std::move(row));
    }
    addPending(std::move(rows));
    co_await sendImageBatch(keys);
}

QCoro::Task<> ChatRoomController::sendImageBatch(std::vector<QString> keys)
{
    QPointer<ChatRoomController> self(this);
    holdMedia();
    // Every upload starts now; the sends go out in the order of the images.
    for (const QString &key : keys) {
        auto it = m_mediaJobs.find(key);
        if (it == m_mediaJobs.end() || it->second.underWay)
            continue;
        auto run = std::make_shared<ChatUploadRun>();
        it->second.underWay = run;
        spawnDetached(this, driveUpload(run, it->second.upload, it->second.file), "upload chat image");
    }
    std::exception_ptr first;
    for (const QString &key : keys) {
        if (!self)
            break;
        try {
            co_await self->runMediaJob(key);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (self)
        self->releaseMedia();
    if (first)
        std::rethrow_exception(first);
}

QCoro::Task<> ChatRoomController::runMediaJob(QString key)
{
    QPointer<ChatRoomController> self(this);
    holdMedia();
    std::exception_ptr failure;
    try {
        co_await runMediaJobHeld(key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->releaseMedia();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ChatRoomController::runMediaJobHeld(QString key)
{
    QPointer<ChatRoomController> self(this);
    auto it = m_mediaJobs.find(key);
    if (it == m_mediaJobs.end())
        co_return;
    if (!it->second.attachmentId) {
        std::shared_ptr<ChatUploadRun> run = it->second.underWay;
        if (!run) {
            run = std::make_shared<ChatUploadRun>();
            it->second.underWay = run;
            spawnDetached(this, driveUpload(run, it->second.upload, it->second.file), "upload chat media");
        }
        if (!run->done->isSet()) {
            auto finished = qCoro(run->done.get(), &Latch::fired);
            co_await finished;
        }
        if (!self)
            co_return;
        auto job = self->m_mediaJobs.find(key);
        if (job == self->m_mediaJobs.end())
            co_return;
        if (run->error) {
            job->second.underWay.reset();
            self->noteFailure(key, run->error);
            std::rethrow_exception(run->error);
        }
        job->second.attachmentId = run->attachmentId;
        ChatLocalMedia::remember(*run->attachmentId, job->second.file.path);
        if (const ChatMessage *row = self->m_rows->findPending(key); row && !self->m_disposed) {
            ChatMessage uploaded = *row;
            boost::json::object body = bodyOf(uploaded);
            const QByteArray attachment = run->attachmentId->toUtf8();
            body["attachmentId"] = jsonView(attachment);
            uploaded.body = std::move(body);
            self->m_rows->replacePending(uploaded);
            self->saveOutbox(key);
            self->publishRows();
        }
    }
    auto job = self->m_mediaJobs.find(key);
    if (job == self->m_mediaJobs.end())
        co_return;
    const QString attachmentId = *job->second.attachmentId;
    auto send = job->second.send;
    self->m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        ChatMessage answer = co_await send(attachmentId, key);
        sent = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (!self->noteFailure(key, failure))
            co_return;
        std::rethrow_exception(failure);
    }
    self->m_mediaJobs.erase(key);
    self->recordDelivery(key, *sent);
}

QCoro::Task<> ChatRoomController::sendTaskCard(QString taskId, bool mentionAll, QStringList mentions,
                                               std::optional<QString> replyToId)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    // The options are a local: GCC 12 destroys temporaries of a co_await expression twice.
    ChatSendOptions options{mentions, mentionAll, replyToId};
    const QString conversationId = m_conversationId;
    ChatMessage sent = co_await repo->sendTaskCard(conversationId, taskId, options);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    const qint64 seq = sent.seq;
    self->mergeMessages({sent});
    self->scheduleRead(seq);
    self->markCacheDirty();
}

QCoro::Task<> ChatRoomController::retry(ChatMessage row)
{
    if (!row.pendingKey)
        co_return;
    const QString key = *row.pendingKey;
    const ChatMessage *held = m_rows->findPending(key);
    if (!held)
        co_return;
    ChatMessage sending = *held;
    sending.failed = false;
    m_rows->replacePending(sending);
    saveOutbox(key);
    publishRows();
    if (m_mediaJobs.count(key)) {
        co_await runMediaJob(key);
        co_return;
    }
    if (sending.kind == ChatMessageKind::image || sending.kind == ChatMessageKind::file ||
        sending.kind == ChatMessageKind::voice) {
        // A media row brought back from the outbox: sent again when its upload
        // had finished, else it needs its file picked again.
        MediaJob job;
        job.file.path = sending.localPath().value_or(QString());
        job.attachmentId = sending.bodyString("attachmentId");
        const auto repo = m_repo;
        const QString id = m_conversationId;
        const ChatSendOptions options = optionsOf(sending);
        const ChatMessageKind kind = sending.kind;
        const std::optional<QString> groupId = sending.bodyString("groupId");
        const qint64 duration = sending.voiceDurationMs().value_or(kVoiceMinMs);
        job.send = [repo, id, options, kind, groupId, duration](QString attachmentId, QString pendingKey) {
            if (kind == ChatMessageKind::image)
                return repo->sendImage(id, attachmentId, groupId, pendingKey, options);
            if (kind == ChatMessageKind::voice)
                return repo->sendVoice(id, attachmentId, duration, pendingKey, options);
            return repo->sendFile(id, attachmentId, pendingKey, options);
        };
        m_mediaJobs[key] = std::move(job);
        co_await runMediaJob(key);
        co_return;
    }
    const ChatSendOptions options = optionsOf(sending);
    if (sending.kind == ChatMessageKind::sticker) {
        std::optional<StickerRef> sticker;
        if (const auto s = sending.sticker())
            sticker = *s;
        else if (const auto e = sending.emoji())
            sticker = *e;
        if (sticker) {
            co_await deliverSticker(key, *sticker, options);
            co_return;
        }
    }
    co_await deliverText(key, sending.text(), options);
}

void ChatRoomController::discard(const ChatMessage &row)
{
    if (m_rows->removePending(row.id) || m_rows->removeConfirmed(row.id)) {
        if (row.pendingKey)
            dropOutbox(*row.pendingKey);
        publishRows();
    }
}

void ChatRoomController::restore(const ChatMessage &row)
{
    if (m_rows->contains(row.id))
        return;
    if (row.pendingKey) {
        m_rows->appendPending(row);
        saveOutbox(*row.pendingKey);
    } else {
        m_rows->mergeOne(row);
    }
    publishRows();
}

void ChatRoomController::retryAfterReconnect()
{
    if (!m_latest || m_reconnectKeys.isEmpty())
        return;
    const QSet<QString> keys = std::exchange(m_reconnectKeys, {});
    QList<ChatMessage> rows;
    for (const ChatMessage &m : m_rows->pending()) {
        if (m.failed && keys.contains(*m.pendingKey))
            rows.append(m);
    }
    for (const ChatMessage &m : rows)
        spawnDetached(this, retryQuietly(m), "resend chat message");
}

QCoro::Task<> ChatRoomController::retryQuietly(ChatMessage row)
{
    try {
        co_await retry(row);
    } catch (...) {
        // The row shows the failure; a network failure waits for the next connection.
    }
}

// ---- outbox ----

void ChatRoomController::restoreOutbox()
{
    if (!m_userId)
        return;
    for (const OutboxEntry &entry : ChatOutbox::entries(*m_userId, m_conversationId)) {
        if (m_rows->findPending(entry.pendingKey) || m_idOfKey.contains(entry.pendingKey) || !entry.row)
            continue;
        try {
            ChatMessage row = messageOfOutbox(*entry.row);
            row.failed = entry.failed;
            row.madeHere = true;
            if (entry.network)
                m_reconnectKeys.insert(entry.pendingKey);
            m_rows->appendPending(std::move(row));
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("待发送消息无法读取，已丢弃"),
                                       entry.pendingKey + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            ChatOutbox::remove(*m_userId, m_conversationId, entry.pendingKey);
        }
    }
}

void ChatRoomController::saveOutbox(const QString &key)
{
    if (!m_userId)
        return;
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    OutboxEntry entry;
    entry.conversationId = m_conversationId;
    entry.pendingKey = key;
    entry.row = row->toOutboxJson();
    entry.failed = row->failed;
    entry.network = m_reconnectKeys.contains(key);
    ChatOutbox::put(*m_userId, entry);
}

void ChatRoomController::dropOutbox(const QString &key)
{
    if (m_userId)
        ChatOutbox::remove(*m_userId, m_conversationId, key);
}

// ---- links to the conversation list ----

void ChatRoomController::tellListsRead(qint64 seq)
{
    if (m_disposed || !mounted())
        return;
    try {
        if (auto *lists = ref().notifier(conversationsProvider))
            lists->markLocallyRead(m_conversationId, seq);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("会话列表未就绪"), QString::fromUtf8(e.what()));
    }
}

void ChatRoomController::refreshLists()
{
    if (m_disposed || !mounted())
        return;
    try {
        if (auto *lists = ref().notifier(conversationsProvider))
            spawnDetached(lists, lists->refresh(true), "refresh conversations");
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("会话列表未就绪"), QString::fromUtf8(e.what()));
    }
}

void ChatRoomController::refreshUnread()
{
    if (m_disposed || !mounted())
        return;
    try {
        if (auto *unread = ref().notifier(chatUnreadProvider))
            unread->requestRefresh();
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("未读数未就绪"), QString::fromUtf8(e.what()));
    }
}

// ---- QML actions ----

bool ChatRoomController::sendTextNow(const QString &text)
{
    if (text.trimmed().isEmpty() || !m_userId)
        return false;
    ChatUser me;
    me.id = *m_userId;
    return runAction(m_sending, this, &ChatRoomController::sendText, text, me, QStringList(), false,
                     std::optional<QString>(), std::optional<ChatReplySummary>());
}

bool ChatRoomController::retryRow(const QString &key)
{
    const auto row = rowOfKey(key);
    if (!row || !row->isPending())
        return false;
    return runAction(m_sending, this, &ChatRoomController::retry, *row);
}

void ChatRoomController::discardRow(const QString &key)
{
    if (const auto row = rowOfKey(key))
        discard(*row);
}

bool ChatRoomController::loadOlderNow()
{
    return runAction(m_operating, this, &ChatRoomController::loadOlder);
}

bool ChatRoomController::fillGapNow(qint64 afterSeq)
{
    return runAction(m_operating, this, &ChatRoomController::fillGap, afterSeq);
}

void registerChatRoomProviders(ProviderRegistry &registry)
{
    // The feature's registration enters it too; a test may have first.
    if (!registry.contains(&chatRoomProvider))
        registry.add(chatRoomProvider);
}

} // namespace orvane::chat
