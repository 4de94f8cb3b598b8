/*
 * Keeps pending bot interactions in two live lists, one across spaces and one for a single space,
 * with the shared rules in a book that each notifier owns. Each build makes a fresh book,
 * subscribes to realtime events and status, and starts a first reload. Events, answers, expiry
 * timers and snapshots change the book, whose publish callback sets the notifier's state; the
 * changed signal then updates the row model. A reload must take its generation before the request
 * is sent and hand it back on success or failure, because that number decides whether the result
 * still counts.
 */
#include "features/bots/application/bot_interactions.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/json/json_format_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/bots/api/bot_repository.h"

#include <QPointer>
#include <algorithm>

namespace orvane::bots {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Keeps the book's order, so row 0 is the oldest item.
std::vector<BotInteractionRow> rowsOf(const QList<BotInteractionItem> &items)
{
    std::vector<BotInteractionRow> rows;
    rows.reserve(size_t(items.size()));
    for (const BotInteractionItem &i : items)
        rows.push_back(BotInteractionRow::of(i));
    return rows;
}

} // namespace

// With these three codes respond() drops the item although the call failed. Any other ApiException
// leaves it in the list, so it can be answered again.
bool isFinalInteractionCode(const QString &code)
{
    return code == QLatin1String("BOT_INTERACTION_EXPIRED") ||
           code == QLatin1String("BOT_INTERACTION_ALREADY_FINALIZED") ||
           code == QLatin1String("BOT_INTERACTION_NOT_FOUND");
}

BotInteractionRow BotInteractionRow::of(const BotInteractionItem &item)
{
    return {item.id,
            item.orvaneId,
            item.conversationId,
            item.botName,
            item.title,
            interactionKindLabel(item.kind),
            item.kind == BotInteractionKind::approval};
}

// ---- the book ----

PendingInteractionBook::PendingInteractionBook(std::function<bool(const BotInteractionItem &)> accept,
                                               std::function<void(QList<BotInteractionItem>)> publish)
    : m_accept(std::move(accept)), m_publish(std::move(publish))
{}

// Timer callbacks hold a weak reference to this flag and test it before they touch the book, so
// one that still runs after this point returns early.
PendingInteractionBook::~PendingInteractionBook()
{
    *m_alive = false;
}

QList<BotInteractionItem> PendingInteractionBook::sorted() const
{
    return m_sorted;
}

// The pointer leads into m_entries and holds only until the next change of the book; null means
// the id is not held.
const BotInteractionItem *PendingInteractionBook::find(const QString &id) const
{
    const auto it = m_entries.constFind(id);
    return it == m_entries.constEnd() ? nullptr : &it->item;
}

// Gives the first place whose key is not smaller: for a held key its own index, for a new key the
// place to insert it. With keys (10,0) and (20,1), the new key (10,2) gives 1, behind the item of
// equal time that came first.
int PendingInteractionBook::sortedIndex(const SortKey &key) const
{
    return int(std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
}

// Adds or replaces one item and keeps m_entries, m_keys and m_sorted in step. It neither publishes
// nor sets a timer; callers do both.
void PendingInteractionBook::put(const BotInteractionItem &item)
{
    auto it = m_entries.find(item.id);
    if (it == m_entries.end()) {
        // The number is given once, on first insertion, and kept through later updates, so an
        // update does not move an item among others of the same createdAt.
        const SortKey key{item.createdAt, m_nextSeq++};
        m_entries.insert(item.id, Entry{item, key.second});
        const int at = sortedIndex(key);
        m_keys.insert(m_keys.begin() + at, key);
        m_sorted.insert(at, item);
        return;
    }
    const quint64 seq = it->seq;
    // The place must be looked up with the old createdAt, before the entry is overwritten; the new
    // one may not be among the keys.
    const int at = sortedIndex({it->item.createdAt, seq});
    it->item = item;
    // An unchanged createdAt means an unchanged place, so nothing has to move.
    if (m_keys[size_t(at)].first == item.createdAt) {
        m_sorted[at] = item;
        return;
    }
    // The new place is searched only after the old key is gone. With times 10, 20, 30 and the
    // first moving to 25, the search in the remaining 20, 30 gives 1; with the 10 still there it
    // would give 2, one too far.
    m_keys.erase(m_keys.begin() + at);
    m_sorted.removeAt(at);
    const SortKey key{item.createdAt, seq};
    const int to = sortedIndex(key);
    m_keys.insert(m_keys.begin() + to, key);
    m_sorted.insert(to, item);
}

// Starts recording changes for the coming snapshot. Those recorded for an earlier reload are
// dropped, because the new request is sent after they arrived. The shown items stay until
// finishReload().
quint64 PendingInteractionBook::beginReload()
{
    m_reloading = true;
    m_seen.clear();
    return ++m_generation;
}

// Rebuilds the book from the snapshot, replays the recorded changes over it and publishes once at
// the end, even when the result is empty.
void PendingInteractionBook::finishReload(quint64 generation, const QList<BotInteractionItem> &loaded)
{
    if (generation != m_generation)
        return; // a later reload is under way; its answer is the newer one
    m_reloading = false;
    // The old timers go with the old items; schedule() arms a new one for each item that is kept.
    m_timers.clear();
    m_entries.clear();
    m_sorted.clear();
    m_keys.clear();
    const Instant now = nowInstant();
    for (const BotInteractionItem &item : loaded) {
        // An item that expires exactly now counts as expired here, as it does in onEvent().
        if (item.status != BotInteractionStatus::pending || item.expiresAt <= now || !m_accept(item))
            continue;
        put(item);
        schedule(item);
    }
    // What happened while the request ran is newer than the snapshot.
    std::vector<Seen> seen;
    seen.swap(m_seen);
    // The replay runs in order of arrival, so an interaction created and then answered during the
    // request ends up removed.
    for (const Seen &s : seen) {
        if (s.upsert) {
            if (s.upsert->expiresAt > nowInstant()) {
                put(*s.upsert);
                schedule(*s.upsert);
            }
        } else {
            // The quiet form avoids publishing a half-replayed list.
            removeQuietly(s.id);
        }
    }
    emitSorted();
}

// The shown list already took the changes as they came, so the recorded ones can be dropped. A
// failure of an outdated reload must not end the recording of the later one.
void PendingInteractionBook::failReload(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_reloading = false;
    m_seen.clear();
}

void PendingInteractionBook::onEvent(const RealtimeBotInteractionEvent &event)
{
    BotInteractionItem item;
    try {
        item = BotInteractionItem::fromJson(event.interaction);
    } catch (const JsonFormatException &) {
        return; // a malformed interaction is ignored whole
    }
    // This comes before the removal below, so an event about another list's item has no effect
    // here.
    if (!m_accept(item))
        return;
    // Only a created event with a pending, unexpired item adds or updates. Any other accepted
    // event, including a created one whose item is no longer pending, takes the id out.
    if (event.kind == BotInteractionEventKind::created && item.status == BotInteractionStatus::pending &&
        item.expiresAt > nowInstant()) {
        upsert(item);
        emitSorted();
        return;
    }
    remove(item.id);
}

// Leaves publishing to the caller, unlike remove().
void PendingInteractionBook::upsert(const BotInteractionItem &item)
{
    put(item);
    schedule(item);
    // The shown list has the item already, but the snapshot under way will replace that list and
    // may lack it.
    if (m_reloading)
        m_seen.push_back({item, item.id});
}

void PendingInteractionBook::remove(const QString &id)
{
    // Recorded even when the id is not held, since the snapshot may still contain it.
    if (m_reloading)
        m_seen.push_back({std::nullopt, id});
    // A second removal of the same id, such as an event that follows the user's own answer,
    // publishes nothing.
    if (removeQuietly(id))
        emitSorted();
}

bool PendingInteractionBook::removeQuietly(const QString &id)
{
    m_timers.remove(id);
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return false;
    // The key comes from the stored entry, so the entry is erased last.
    const int at = sortedIndex({it->item.createdAt, it->seq});
    m_keys.erase(m_keys.begin() + at);
    m_sorted.removeAt(at);
    m_entries.erase(it);
    return true;
}

// Empties the book without publishing. m_nextSeq runs on, so sequence numbers are not used twice
// within one book.
void PendingInteractionBook::clear()
{
    m_timers.clear();
    m_entries.clear();
    m_sorted.clear();
    m_keys.clear();
    m_seen.clear();
    m_reloading = false;
    ++m_generation; // a reload still running belongs to what was cleared
}

void PendingInteractionBook::schedule(const BotInteractionItem &item)
{
    // Callers tested the expiry a moment earlier, but it can pass in between. The item then goes
    // at once, without the grace time, and the caller's publish shows it.
    if (item.expiresAt - nowInstant() <= std::chrono::microseconds(0)) {
        removeQuietly(item.id);
        return;
    }
    // The same expiry keeps the timer that waits for it.
    if (const auto t = m_timers.constFind(item.id); t != m_timers.constEnd() && t->expiresAt == item.expiresAt)
        return;
    // With a changed expiry the old timer must go, or it would remove the item at the old time.
    m_timers.remove(item.id);
    arm(item.id, item.expiresAt);
}

void PendingInteractionBook::arm(const QString &id, Instant expiresAt)
{
    // An item with 5 s left waits 5000 + 400 = 5400 ms.
    const qint64 left =
        std::chrono::duration_cast<std::chrono::milliseconds>(expiresAt - nowInstant()).count() + expiryGraceMs;
    // The upper limit is about 24.8 days. An expiry 30 days away needs 2592000400 ms, so the first
    // step waits 2147483647 ms and leaves about 5.1 days for the next.
    const qint64 wait = std::clamp<qint64>(left, 0, longestTimerMs);
    const std::weak_ptr<bool> alive = m_alive;
    m_timers.insert(id, Timer{std::shared_ptr<ClockTimer>(singleShot(
                                  wait,
                                  [this, alive, id, expiresAt] {
                                      const auto living = alive.lock();
                                      if (!living || !*living)
                                          return;
                                      const auto deadline = expiresAt + std::chrono::milliseconds(expiryGraceMs);
                                      // The clock decides, not the fact that the timer fired: a
                                      // clamped wait ends well before the deadline.
                                      if (deadline > nowInstant()) {
                                          arm(id, expiresAt); // a long wait goes on in the next step
                                          return;
                                      }
                                      remove(id);
                                  })),
                              expiresAt});
}

void PendingInteractionBook::emitSorted()
{
    m_publish(m_sorted);
}

// ---- the global list ----

GlobalBotInteractionsNotifier::GlobalBotInteractionsNotifier()
    : m_rows([](const BotInteractionRow &r) { return r.interactionId; },
             {{"interaction", [](const BotInteractionRow &r) { return QVariant::fromValue(r); }}})
{
    // State changes reach the rows through this one connection. The count is compared around the
    // update, so replacing an item in place does not emit countChanged.
    connect(this, &NotifierObject::changed, this, [this] {
        const int before = count();
        m_rows.apply(rowsOf(state()));
        if (count() != before)
            emit countChanged();
    });
}

GlobalBotInteractionsNotifier::~GlobalBotInteractionsNotifier()
{
    disposeAll();
}

PendingInteractions GlobalBotInteractionsNotifier::build(Ref &ref)
{
    const std::optional<QString> user = *ref.watch(sessionUserIdProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    m_repository = ref.read(botRepositoryProvider);
    ref.onDispose([this] { disposeAll(); });
    // This list takes items of all spaces. The publish callback checks mounted() because the book
    // can change after the notifier is no longer in use.
    m_book = std::make_unique<PendingInteractionBook>([](const BotInteractionItem &) { return true; },
                                                      [this](QList<BotInteractionItem> items) {
                                                          if (mounted())
                                                              setState(std::move(items));
                                                      });
    // Without a user the list stays empty: nothing is subscribed and nothing is loaded.
    if (!user)
        return {};
    if (service) {
        // Noting the present phase keeps a channel that is already connected from causing a second
        // reload beside the first one below.
        m_wasConnected = service->status().phase == RealtimePhase::connected;
        m_events = service->botInteractions().listen([this](const RealtimeBotInteractionEvent &e) {
            try {
                if (mounted() && m_book)
                    m_book->onEvent(e);
            } catch (...) {
                // onEvent() handles only malformed JSON itself; other exceptions are reported here
                // and do not pass into the event stream.
                reportUncaughtAsyncError(std::current_exception());
            }
        });
        m_statuses = service->statusChanges().listen([this](const RealtimeStatus &s) { onStatus(s); });
    }
    // QCoro tasks start at once, so refresh() runs to its first suspension right here. The book
    // and the repository must therefore be set before this line.
    spawnDetached(this, refresh(), "refresh pending bot interactions");
    return {};
}

// Reloads on the step into connected only. Disconnected, connected, connected gives one reload, at
// the second status.
void GlobalBotInteractionsNotifier::onStatus(const RealtimeStatus &status)
{
    const bool connected = status.phase == RealtimePhase::connected;
    if (connected && !m_wasConnected && mounted())
        spawnDetached(this, refresh(), "refresh pending bot interactions");
    m_wasConnected = connected;
}

QCoro::Task<> GlobalBotInteractionsNotifier::refresh()
{
    if (!m_book || !m_repository)
        co_return;
    // The notifier can be destroyed while the request runs. After co_await only this pointer is
    // used, and the local shared_ptr keeps the repository alive.
    QPointer<GlobalBotInteractionsNotifier> self(this);
    const auto repository = m_repository;
    // Must come before the request, so that events arriving meanwhile are recorded.
    const quint64 generation = m_book->beginReload();
    QList<BotInteractionItem> loaded;
    try {
        loaded = co_await repository->listAllPendingInteractions();
    } catch (...) {
        if (self && self->mounted() && self->m_book)
            self->m_book->failReload(generation);
        co_return; // a failed reload keeps what is shown
    }
    if (!self || !self->mounted() || !self->m_book)
        co_return;
    self->m_book->finishReload(generation, loaded);
}

// The arguments are taken by value, because references could dangle once the coroutine is
// suspended.
QCoro::Task<BotInteractionItem> GlobalBotInteractionsNotifier::respond(QString id, boost::json::object response,
                                                                       QString key)
{
    QPointer<GlobalBotInteractionsNotifier> self(this);
    const auto repository = m_repository;
    try {
        BotInteractionItem answered = co_await repository->respondInteraction(id, key, response);
        // Drops the item without waiting for the realtime event. During a reload the removal is
        // also recorded, so an older snapshot does not bring it back.
        if (self && self->mounted() && self->m_book)
            self->m_book->remove(id);
        co_return answered;
    } catch (const ApiException &e) {
        if (isFinalInteractionCode(e.code()) && self && self->mounted() && self->m_book)
            self->m_book->remove(id);
        // The caller gets the error in both cases, also when the item was dropped.
        throw;
    }
}

// Called by the one-space list after an answer there, so both lists drop the item together.
void GlobalBotInteractionsNotifier::notifyResolvedLocally(const QString &id)
{
    if (mounted() && m_book)
        m_book->remove(id);
}

// Runs from onDispose and from the destructor, so it has to bear being called twice. clear()
// raises the generation, and a reload still waiting on this book is ignored when it ends.
void GlobalBotInteractionsNotifier::disposeAll()
{
    m_events.cancel();
    m_statuses.cancel();
    if (m_book)
        m_book->clear();
}

// ---- one space ----

OrvaneBotInteractionsNotifier::OrvaneBotInteractionsNotifier()
    : m_rows([](const BotInteractionRow &r) { return r.interactionId; },
             {{"interaction", [](const BotInteractionRow &r) { return QVariant::fromValue(r); }}})
{
    connect(this, &NotifierObject::changed, this, [this] {
        const int before = count();
        m_rows.apply(rowsOf(state()));
        if (count() != before)
            emit countChanged();
        // An empty list gives a default row, which clears the banner's data.
        const BotInteractionRow first =
            state().isEmpty() ? BotInteractionRow{} : BotInteractionRow::of(state().first());
        // Rows are compared by value: a newer item behind the oldest one emits countChanged but
        // not firstChanged.
        if (first != m_first) {
            // Stored before the signal, so a handler that reads first() gets the new row.
            m_first = first;
            emit firstChanged();
        }
    });
}

OrvaneBotInteractionsNotifier::~OrvaneBotInteractionsNotifier()
{
    disposeAll();
}

PendingInteractions OrvaneBotInteractionsNotifier::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    const auto service = ref.watch(realtimeServiceProvider);
    m_repository = ref.read(botRepositoryProvider);
    m_global = ref.notifier(globalBotInteractionsProvider);
    ref.onDispose([this] { disposeAll(); });
    // The filter applies to both the snapshot and the events. The event stream is not narrowed to
    // one space, so this test keeps other spaces' items out.
    m_book = std::make_unique<PendingInteractionBook>(
        [orvaneId](const BotInteractionItem &item) { return item.orvaneId == orvaneId; },
        [this](QList<BotInteractionItem> items) {
            if (mounted())
                setState(std::move(items));
        });
    if (service) {
        m_wasConnected = service->status().phase == RealtimePhase::connected;
        m_events = service->botInteractions().listen([this](const RealtimeBotInteractionEvent &e) {
            try {
                if (mounted() && m_book)
                    m_book->onEvent(e);
            } catch (...) {
                reportUncaughtAsyncError(std::current_exception());
            }
        });
        m_statuses = service->statusChanges().listen([this](const RealtimeStatus &s) { onStatus(s); });
    }
    spawnDetached(this, refresh(), "refresh the space's pending bot interactions");
    return {};
}

void OrvaneBotInteractionsNotifier::onStatus(const RealtimeStatus &status)
{
    const bool connected = status.phase == RealtimePhase::connected;
    if (connected && !m_wasConnected && mounted())
        spawnDetached(this, refresh(), "refresh the space's pending bot interactions");
    m_wasConnected = connected;
}

QCoro::Task<> OrvaneBotInteractionsNotifier::refresh()
{
    if (!m_book || !m_repository)
        co_return;
    QPointer<OrvaneBotInteractionsNotifier> self(this);
    const auto repository = m_repository;
    // Copied before the suspension, together with the repository, so the request depends on no
    // member of a notifier that may be gone.
    const QString orvaneId = m_orvaneId;
    const quint64 generation = m_book->beginReload();
    QList<BotInteractionItem> loaded;
    try {
        loaded = co_await repository->listPendingInteractions(orvaneId);
    } catch (...) {
        if (self && self->mounted() && self->m_book)
            self->m_book->failReload(generation);
        co_return;
    }
    if (!self || !self->mounted() || !self->m_book)
        co_return;
    self->m_book->finishReload(generation, loaded);
}

QCoro::Task<BotInteractionItem> OrvaneBotInteractionsNotifier::respond(QString id, boost::json::object response,
                                                                       QString key)
{
    // Either notifier can be destroyed during the request, so each has its own guard.
    QPointer<OrvaneBotInteractionsNotifier> self(this);
    QPointer<GlobalBotInteractionsNotifier> global(m_global);
    const auto repository = m_repository;
    try {
        BotInteractionItem answered = co_await repository->respondInteraction(id, key, response);
        if (self && self->mounted() && self->m_book) {
            self->m_book->remove(id);
            if (global)
                global->notifyResolvedLocally(id);
        }
        co_return answered;
    } catch (const ApiException &e) {
        // A final code means nothing is left to answer, so the item leaves both lists as after a
        // success, and the error is still rethrown.
        if (isFinalInteractionCode(e.code()) && self && self->mounted() && self->m_book) {
            self->m_book->remove(id);
            if (global)
                global->notifyResolvedLocally(id);
        }
        throw;
    }
}

void OrvaneBotInteractionsNotifier::disposeAll()
{
    m_events.cancel();
    m_statuses.cancel();
    if (m_book)
        m_book->clear();
}

} // namespace orvane::bots
