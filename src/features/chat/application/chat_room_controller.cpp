/*
 * Keeps the rows of one chat room in step with the service while the room is open. The first state
 * comes from the repository's cache when it holds both the conversation and a page, otherwise from
 * the service. Later pages and live events are merged into the shared rows or take the place of a
 * pending row, and publish() numbers and announces each new state. Missing seqs are fetched by
 * paging forward; what stays missing becomes a gap that can be filled on demand. Coroutines hold a
 * QPointer and check it with m_disposed after waiting, since the room may close meanwhile.
 */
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
#include "features/chat/application/room/room_message_rules.h"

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
// With pages of 100, one forward fill brings in at most 500 messages before it reports the range
// as still open.
constexpr int kFillPages = 5;
// A search for one message goes back at most 20 pages of 100, so 2000 messages, in one call.
constexpr int kRevealPages = 20;

} // namespace

// Either source may be ahead of the other: with 120 in the conversation and rows held up to 123
// the result is 123. Without rows the conversation alone counts.
qint64 ChatRoomState::lastSeq() const
{
    qint64 seq = conversation.lastSeq;
    if (rows)
        seq = std::max(seq, rows->heldSeq());
    return seq;
}

ChatRoomController::ChatRoomController() = default;

// m_openFor is still set only when disposeRoom() has not run since the last build. The outbox must
// then hear of the closing here, or its sender would go on skipping this room's entries.
ChatRoomController::~ChatRoomController()
{
    if (m_openFor)
        ChatOutbox::roomClosed(*m_openFor, m_conversationId);
}

// Before the first state exists callers get a shared empty one and need no test of their own.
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
    // The rows are shared between states and changed in place, so each state says what changed
    // since the one before it. With m_revision at 7, this state gets rowsSince 7 and revision 8.
    // build() numbers its state in the same way, which keeps the chain unbroken.
    next.rows = m_rows;
    next.rowsChange = m_rows->takeChange();
    next.rowsSince = m_revision;
    next.revision = ++m_revision;
    // Held before anything is announced, so a slot that calls current() during the signals already
    // sees this state.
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
    // Passes on the held state as it is, so flags and gaps changed directly in m_latest go out
    // with the rows.
    publish(*m_latest);
}

// A row keeps one key for its whole life: the pending key while it is being sent, and the same key
// through m_keyOfId once it is confirmed. Messages that did not start as a pending row here use
// their id.
QString ChatRoomController::rowKeyOf(const ChatMessage &message) const
{
    if (message.pendingKey)
        return *message.pendingKey;
    const auto it = m_keyOfId.constFind(message.id);
    return it == m_keyOfId.cend() ? message.id : *it;
}

// The way back from rowKeyOf(). Pending rows are tried first; then m_idOfKey turns the key of a
// confirmed row into its message id, and a key it does not know is taken as the id itself.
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
    // With nothing to merge this returns without publishing. Callers that have changed flags in
    // m_latest therefore publish once more themselves.
    if (!m_latest || messages.empty())
        return;
    std::vector<ChatMessage> rest;
    rest.reserve(messages.size());
    for (ChatMessage &m : messages) {
        if (m_hidden.contains(m.id)) {
            m_hidden.insert(m.id, m); // kept aside until the hide is answered
            continue;
        }
        rest.push_back(std::move(m));
    }
    m_rows->merge(takeAdopted(std::move(rest), true));
    pruneGaps();
    publishRows();
}

std::vector<ChatMessage> ChatRoomController::takeAdopted(std::vector<ChatMessage> messages, bool publish)
{
    // Collects what is left for an ordinary merge; messages that settle a pending row are adopted
    // and left out. The first load passes publish as false, because build() hands over that state
    // itself.
    std::vector<ChatMessage> rest;
    rest.reserve(messages.size());
    for (ChatMessage &m : messages) {
        // A page may hold a message this client is still waiting for, or
        // one whose answer was lost on the way: it takes that row's place.
        if (!m_rows->pending().empty() && !m_keyOfId.contains(m.id)) {
            if (const auto key = pageMatchOf(m)) {
                adoptInto(*key, m, publish);
                continue;
            }
        }
        if (m_keyOfId.contains(m.id))
            m.madeHere = true; // it replaced a row made here
        rest.push_back(std::move(m));
    }
    return rest;
}

void ChatRoomController::pruneGaps()
{
    if (!m_latest)
        return;
    QList<RoomGap> kept;
    for (const RoomGap &gap : m_latest->gaps) {
        // Both ends of a gap are messages that are not missing. Ends 10 and 12 still lack 11, so
        // the gap stays; ends 10 and 11 lack nothing, so it goes.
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
    // Relies on the confirmed rows being sorted by seq. With reached at 50, a next row 51 needs no
    // gap, while a next row 60 gives the gap {50, 60}, which stands for 51 to 59.
    auto next = std::upper_bound(confirmed.begin(), confirmed.end(), reached,
                                 [](qint64 s, const ChatMessage &m) { return s < m.seq; });
    if (next == confirmed.end() || next->seq <= reached + 1)
        return;
    QList<RoomGap> &gaps = m_latest->gaps;
    // Known gaps within the new one are replaced by it, and a known gap around it makes it
    // needless. For a new {50, 60}, a known {52, 58} is removed, while a known {40, 70} ends the
    // call with nothing added.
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
    // build() can run again on the same object when a watched provider changes. Timers and pending
    // rows are then carried over, while subscriptions and confirmed rows start afresh.
    m_disposed = false;
    m_conversationId = conversationId;
    m_userId = *ref.watch(sessionUserIdProvider);
    const auto repo = ref.read(chatRepositoryProvider);
    m_repo = repo;
    // Made on the first build only. The callbacks read the fields when they fire, so a rebuild has
    // nothing to set again.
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
            // Raised before the answer is there, so the same seq is not reported twice.
            // reportRead() lowers it again when the request fails.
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
        // disposeRoom() may still report a read mark and write the cache, both through m_repo, so
        // it gets the repository this build worked with.
        m_repo = repo;
        disposeRoom();
    });

    m_subscriptions.clear();
    const auto service = ref.watch(realtimeServiceProvider);
    if (service) {
        m_connected = service->status().isConnected();
        const auto feed = ref.watch(chatFeedProvider);
        m_subscriptions.push_back(
            ChatFeed::hold(connect(feed.get(), &ChatFeed::eventRead, this, [this](const ChatFeedEvent &event) {
                if (event.conversationId == m_conversationId)
                    onChatEvent(event);
            })));
        // An event of the room that did not read: the catch-up fetches what it said.
        m_subscriptions.push_back(
            ChatFeed::hold(connect(feed.get(), &ChatFeed::refused, this, [this](const QString &conversationId) {
                if (conversationId == m_conversationId && m_latest && !m_disposed)
                    scheduleCatchUp();
            })));
        m_subscriptions.push_back(service->taskEvents().listen([this](const RealtimeTaskEvent &event) {
            // Neither this event nor a change of members brings a message along here; the catch-up
            // asks the service for whatever is new.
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
    // Done before any page is merged, because takeAdopted() compares the messages of a page with
    // the pending rows.
    restoreOutbox();
    // While the room is open it sends its own rows; the app's outbox sender
    // leaves them to it.
    if (m_userId && !m_openFor) {
        // m_openFor pairs one roomOpened() with one roomClosed() and remembers the user it was
        // called for, so that the closing names the same one.
        ChatOutbox::roomOpened(*m_userId, conversationId);
        m_openFor = *m_userId;
    }

    std::optional<Conversation> conversation = peekSafely([&] { return repo->peekConversation(conversationId); });
    if (!conversation) {
        // The conversation may be cached only as part of the list, so the list is searched as
        // well.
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
        // Both parts are loaded when either is missing from the cache. With both cached the room
        // shows at once, and conversationFromCache makes the timer below check it against the
        // service.
        state = co_await loadFromService(conversationId, repo);
    } else {
        state.conversation = *conversation;
        m_rows->merge(takeAdopted(std::vector<ChatMessage>(page->items.begin(), page->items.end()), false));
        state.hasMoreBefore = page->hasMore;
        state.conversationFromCache = true;
    }
    state.rows = m_rows;
    state.rowsChange = m_rows->takeChange();
    state.rowsSince = m_revision;
    state.revision = ++m_revision;
    m_latest = state;
    // This state does not pass through publish(), so a change of the paging flags is announced
    // here.
    if (m_shownPaging != std::pair(state.hasMoreBefore, state.loadingMore)) {
        m_shownPaging = std::pair(state.hasMoreBefore, state.loadingMore);
        emit pagingChanged();
    }
    const bool fromCache = state.conversationFromCache;
    QTimer::singleShot(0, this, [self, fromCache] {
        // Runs once build() has handed over its state, since the steps below publish on top of it.
        // The room may have closed by then.
        if (!self || self->m_disposed || !self->m_latest)
            return;
        if (fromCache)
            spawnDetached(self.data(), self->revalidate(), "chat room revalidation");
        else
            spawnDetached(self.data(), self->refreshPins(), "chat pins");
        // Rows this client was sending when it last stopped go out again now;
        // the failed ones wait for the user or the connection.
        QList<ChatMessage> resend;
        // Only rows nobody is working on are picked: not failed, without a media job and without a
        // recorded attempt. They are copied into a list first, because a retry may change the
        // pending rows while they are being walked.
        for (const ChatMessage &m : self->m_rows->pending()) {
            if (!m.failed && !self->m_mediaJobs.count(*m.pendingKey) && !self->m_lastAttemptMs.contains(*m.pendingKey))
                resend.append(m);
        }
        for (const ChatMessage &m : resend)
            spawnDetached(self.data(), self->retryQuietly(m), "resend chat message");
        if (self->m_connected)
            self->retryAfterReconnect();
    });
    // For a cached room refreshLatest() schedules the read mark once the service has answered.
    if (!fromCache)
        scheduleRead(state.lastSeq());
    co_return state;
}

QCoro::Task<ChatRoomState> ChatRoomController::loadFromService(QString id, std::shared_ptr<ChatRepository> repo)
{
    // A task runs up to its first wait as soon as it is called, so both requests are on their way
    // before either is awaited. An error of either one goes on to build() and ends it.
    auto conversationCall = repo->conversation(id);
    auto pageCall = repo->messages(id, kLatestLimit);
    Conversation conversation = co_await conversationCall;
    MessagePage page = co_await pageCall;
    ChatRoomState state;
    state.conversation = conversation;
    m_rows->merge(takeAdopted(std::vector<ChatMessage>(page.items.begin(), page.items.end()), false));
    state.hasMoreBefore = page.hasMore;
    co_return state;
}

QCoro::Task<> ChatRoomController::revalidate()
{
    QPointer<ChatRoomController> self(this);
    // Started together like the calls of the first load, so a slow answer to one does not hold up
    // the others.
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
    // A read mark still waiting goes out now: what the room showed was read,
    // and the counters learn it from the service's read event.
    if (m_readTimer && m_readTimer->isActive() && m_readTarget > m_readMark) {
        m_readMark = m_readTarget;
        spawnDetached(this, reportRead(m_readTarget), "chat read mark");
    }
    if (m_flushTimer)
        m_flushTimer->stop();
    // The stopped timer will not fire any more, so changes still waiting are written now.
    if (m_cacheDirty)
        flushLocalCache(m_repo);
    for (auto *t : {m_catchUpTimer.get(), m_readTimer.get(), m_pinsTimer.get()}) {
        if (t)
            t->stop();
    }
    m_subscriptions.clear();
    // Hands the room's entries back to the outbox sender, which skips open rooms. The reset keeps
    // the destructor from closing the room a second time.
    if (m_openFor) {
        ChatOutbox::roomClosed(*m_openFor, m_conversationId);
        m_openFor.reset();
    }
}

// ---- loading ----

QCoro::Task<qint64> ChatRoomController::fillForward(qint64 held, std::optional<qint64> until, bool *open)
{
    // Pages forward from `held`, merges each page and returns the highest seq reached. `until` is
    // a seq already held above the hole, so for a hole from 10 to 15 the fill is done once 14 is
    // in. *open is true on return only when five pages were not enough, and the caller then has to
    // record what is left. `open` must stay valid until the task has ended.
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    const QString id = m_conversationId;
    *open = true;
    for (int i = 0; i < kFillPages; ++i) {
        MessagePage page = co_await repo->messages(id, kFillLimit, std::nullopt, held);
        // A closed room reports the range as done, so that the caller adds no gap.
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
        // Read before the merge, which would raise heldSeq() to the new page and hide the hole
        // below it.
        const qint64 held = self->m_rows->heldSeq();
        const qint64 lowest = page.items.isEmpty() ? 0 : page.items.front().seq;
        self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
        // With rows held up to 100 and a page that starts at 150, 101 to 149 are missing and are
        // fetched. A page that starts at 101 joins on directly, and with nothing held there is
        // nothing to join.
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
        // Copied after the wait, so that rows, gaps and flags changed in the meantime are kept and
        // only the conversation is replaced.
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
    // Events that arrive while the timer is waiting share one catch-up.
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
        // A hole stays known until a page has filled it or a gap row shows
        // it, so that a failed catch-up leaves it for the next one.
        // A hole below every held row (the rows were loaded anew) is older
        // history, which paging back reaches.
        const ChatMessage *oldest = self->m_rows->oldestConfirmed();
        self->m_holes.removeIf([&](const RoomGap &h) { return !oldest || h.beforeSeq < oldest->seq; });
        // A copy, because filled holes are removed from m_holes during the loop and live events
        // may add new ones while a page is awaited.
        const QList<RoomGap> holes = self->m_holes;
        QList<qint64> stillOpen;
        QList<RoomGap> shownLater; // holes a gap row will show
        for (const RoomGap &hole : holes) {
            bool open = false;
            const qint64 reached = co_await self->fillForward(hole.afterSeq, hole.beforeSeq, &open);
            if (!self || self->m_disposed || !self->m_latest)
                co_return;
            if (open) {
                stillOpen.append(reached);
                shownLater.append(hole);
            } else {
                self->m_holes.removeOne(hole);
            }
        }
        bool open = false;
        // There is no upper end here: the fill runs to the newest message or stops after five
        // pages with the range still open.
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
            // The newest page has to be merged before this, because addGapAfter() looks for the
            // next held row above `from`. With rows reached up to 600 and a newest page from 961
            // to 1000, the gap becomes {600, 961}.
            for (const qint64 from : stillOpen)
                self->addGapAfter(from);
            for (const RoomGap &hole : shownLater)
                self->m_holes.removeOne(hole);
        }
        self->scheduleRead(self->m_rows->heldSeq());
    } catch (const ApiException &) {
    }
    // Reached after a failed catch-up too, as API errors are caught above. The flag is cleared
    // first, so one reconnect leads to one retry.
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
    // Lets one fill run at a time and keeps releaseFarHistory() from dropping rows during it.
    m_fillingGap = true;
    bool open = false;
    qint64 reached = gap->afterSeq;
    std::exception_ptr failure;
    try {
        reached = co_await fillForward(gap->afterSeq, gap->beforeSeq, &open);
    } catch (...) {
        // Held back until the flag is cleared, since a flag left set would refuse every later
        // fill. The error then goes on to the caller.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->m_fillingGap = false;
    if (failure)
        std::rethrow_exception(failure);
    if (self->m_disposed || !self->m_latest)
        co_return;
    // The old gap has to go first, because it encloses what is left of it. With {50, 2000} filled
    // up to 550, addGapAfter(550) would find 550 to 2000 inside the old gap and add nothing.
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
    // Published before the request, so the load can be shown and a second call returns at the
    // check above.
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        MessagePage page = co_await repo->messages(m_conversationId, kOlderLimit, before);
        if (!self || self->m_disposed || !self->m_latest)
            co_return;
        self->m_latest->hasMoreBefore = page.hasMore;
        self->m_latest->loadingMore = false;
        self->mergeMessages(std::vector<ChatMessage>(page.items.begin(), page.items.end()));
        // An empty page makes mergeMessages() return without publishing, so the new flags are sent
        // out here in any case.
        self->publishRows();
    } catch (const ApiException &) {
        // loadingMore has to be cleared after a failure as well, or the check at the top would
        // refuse every later call.
        if (self && !self->m_disposed && self->m_latest) {
            ChatRoomState failed = *self->m_latest;
            failed.loadingMore = false;
            self->publish(std::move(failed));
        }
        throw;
    }
}

bool ChatRoomController::holdsFarHistory() const
{
    return m_rows->confirmed().size() > size_t(kReleaseAbove);
}

bool ChatRoomController::releaseFarHistory()
{
    // A load, search or gap fill under way works from the rows held now, so nothing is dropped
    // until it has ended.
    if (!m_latest || m_disposed || !holdsFarHistory() || m_latest->loadingMore || m_revealing || m_fillingGap)
        return false;
    // The indexes below need more than kHeldNearNewest rows, which the size check gives as long as
    // kReleaseAbove is not the smaller of the two.
    const auto &confirmed = m_rows->confirmed();
    // The newest kHeldNearNewest stay: every row up to the one before them goes.
    const qint64 lastGone = confirmed[confirmed.size() - size_t(kHeldNearNewest) - 1].seq;
    // The first row that stays. With seqs 1 to 5 and two rows to keep, lastGone is 3 and
    // oldestKept is 4.
    const qint64 oldestKept = confirmed[confirmed.size() - size_t(kHeldNearNewest)].seq;
    if (lastGone == oldestKept)
        return false; // two rows of one seq straddle the cut: keep everything this time
    m_rows->dropConfirmedUpTo(lastGone);
    // The dropped rows can be paged in again, so there is older history whatever the last page
    // said. Gaps that end at or below the oldest kept row go too, as paging back covers their
    // range.
    m_latest->hasMoreBefore = true;
    m_latest->gaps.removeIf([&](const RoomGap &g) { return g.beforeSeq <= oldestKept; });
    publishRows();
    return true;
}

QCoro::Task<std::optional<ChatMessage>> ChatRoomController::revealMessage(QString messageId)
{
    RevealResult result = co_await revealMessageDetailed(std::move(messageId));
    co_return result.message;
}

QCoro::Task<ChatRoomController::RevealResult> ChatRoomController::revealMessageDetailed(QString messageId)
{
    // Pages back from the oldest held row until the message turns up. The caller can tell a
    // history that ended or a room that closed (gone) from a search that used up its pages
    // (tooFar), a failed request (loadFailed) and another search still running (busy).
    QPointer<ChatRoomController> self(this);
    if (!m_latest || m_disposed)
        co_return RevealResult{std::nullopt, RevealStatus::gone};
    if (const ChatMessage *m = m_rows->find(messageId))
        co_return RevealResult{*m, RevealStatus::found};
    // Tested after the lookup, so a message already held is found even while another search runs.
    if (m_revealing)
        co_return RevealResult{std::nullopt, RevealStatus::busy};
    m_revealing = true;
    // tooFar is what remains when the loop uses up its pages without any other outcome.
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
            // Without any message there is no older seq to go on from, so the history counts as
            // ended even if the page claims more.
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

void ChatRoomController::onChatEvent(const ChatFeedEvent &event)
{
    if (!m_latest || m_disposed)
        return;
    switch (event.kind) {
    case ChatEventKind::message:
    case ChatEventKind::messageUpdated: {
        if (!event.message)
            return;
        const ChatMessage &message = *event.message;
        const bool created = event.kind == ChatEventKind::message;
        // Read before the merge: message 105 arriving over rows held up to 100 is noted as the
        // hole {100, 105}, whereas afterwards heldSeq() would hide it. Only new messages count, as
        // an update may concern any older row.
        const qint64 held = m_rows->heldSeq();
        if (created && held > 0 && held + 1 < message.seq) {
            m_holes.append({held, message.seq});
            scheduleCatchUp();
        }
        markCacheDirty();
        // The event may concern a message this room is still sending. Once it is adopted there is
        // nothing left to merge, but it still counts as read.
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
            // An unpin names its message, so the pin goes at once; other pin changes show after
            // the reload below.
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
    // Updated last, because the test above compares the new status with the previous one.
    m_connected = connected;
}

void ChatRoomController::scheduleRead(qint64 seq)
{
    // The mark only moves forward: with 120 already reported, a call for 118 does nothing.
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
        // The list and the unread count are told only after the service has accepted the mark, so
        // they do not run ahead of it.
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
    // Changes that come close together are written in one go; closing the room writes what is
    // still waiting.
    m_flushTimer->start(kFlushDelayMs);
}

void ChatRoomController::flushLocalCache(const std::shared_ptr<ChatRepository> &repo)
{
    if (!m_latest || !repo)
        return;
    // Only the newest 40 confirmed rows are written; copying more is waste.
    const auto &confirmed = m_rows->confirmed();
    // With 100 rows held, `from` is 59 and the rows at 59 to 99 are passed on, 41 in all. With 41
    // rows or fewer, all of them are.
    const size_t from = confirmed.size() > size_t(kLatestLimit + 1) ? confirmed.size() - size_t(kLatestLimit + 1) : 0;
    QList<ChatMessage> newest(confirmed.begin() + qsizetype(from), confirmed.end());
    // Older messages exist when the service has more or when rows were cut off just above, and the
    // cached page has to say so in both cases.
    repo->cacheLatestMessages(m_conversationId, newest, m_latest->hasMoreBefore || from > 0);
    m_cacheDirty = false;
}

// ---- links to the conversation list ----

void ChatRoomController::tellListsRead(qint64 seq)
{
    if (m_disposed || !mounted())
        return;
    try {
        // The list is a side effect of the read mark: a null notifier is passed over and an
        // exception only logged, so neither counts as a failed report.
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
    // Blank text or a missing user returns false before anything starts. Trimming serves the test
    // only; the text goes out as typed.
    if (text.trimmed().isEmpty() || !m_userId)
        return false;
    ChatUser me;
    me.id = *m_userId;
    // Sending and retrying share m_sending, while paging and gap filling share m_operating, so the
    // two kinds of action are tracked apart.
    return runAction(m_sending, this, &ChatRoomController::sendText, text, me, QStringList(), false,
                     std::optional<QString>(), std::optional<ChatReplySummary>());
}

bool ChatRoomController::retryRow(const QString &key)
{
    const auto row = rowOfKey(key);
    // The row is looked up anew, so one confirmed since the button was shown is no longer pending
    // and is not sent again.
    if (!row || !row->isPending())
        return false;
    return runAction(m_sending, this, &ChatRoomController::retry, *row);
}

void ChatRoomController::discardRow(const QString &key)
{
    // A key that no longer names a row is ignored.
    if (const auto row = rowOfKey(key))
        discard(*row);
}

bool ChatRoomController::loadOlderNow()
{
    return runAction(m_operating, this, &ChatRoomController::loadOlder);
}

bool ChatRoomController::fillGapNow(qint64 afterSeq)
{
    // The lower end names the gap. fillGap() does nothing when no gap starts there any more.
    return runAction(m_operating, this, &ChatRoomController::fillGap, afterSeq);
}

void registerChatRoomProviders(ProviderRegistry &registry)
{
    // The feature's registration enters it too; a test may have first.
    if (!registry.contains(&chatRoomProvider))
        registry.add(chatRoomProvider);
}

} // namespace orvane::chat
