/*
 * Keeps the known presence of users and merges two sources into it: batched requests and realtime
 * pushes. Ids asked for wait in a pending list until a timer fires, then are fetched chunk by
 * chunk; both sources end in one place that stores the entry, raises the revision and announces
 * the user. The time of each user's last fetch or push decides whether a new request is needed.
 * Callbacks and the coroutine check that the controller still lives and is not disposed before
 * they touch it.
 */
#include "features/presence/application/presence_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"
#include "features/presence/data/presence_repository.h"

#include <QPointer>
#include <chrono>

namespace orvane::presence {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace

PresenceController::PresenceController() = default;
// Defined here because the header only forward-declares ClockTimer, and deleting it through
// unique_ptr needs the complete type.
PresenceController::~PresenceController() = default;

quint64 PresenceController::build(Ref &ref)
{
    // A new user (or a new realtime service) builds a new instance; nothing of
    // the former one is carried over.
    ref.watch(sessionUserIdProvider);
    m_repository = ref.read(presenceRepositoryProvider);
    m_entries.clear();
    m_fetchedAt.clear();
    // The pending list and its set are cleared together; the list keeps the order, the set makes
    // the duplicate test quick. The revision is not reset, so it keeps growing across builds.
    m_pending.clear();
    m_pendingSet.clear();
    m_inFlight.clear();
    m_debounce.reset();
    m_subscriptions.clear();
    m_disposed = false;
    if (const auto service = ref.watch(realtimeServiceProvider)) {
        QPointer<PresenceController> self(this);
        m_subscriptions.push_back(service->presenceChanges().listen([self](const PresenceChangedEnvelope &e) {
            if (self && !self->m_disposed)
                self->applyPush(e.userId, e.online, e.hidden, e.lastSeenAt);
        }));
        // Shared between calls of the listener, so a refresh runs only on the step into connected
        // and not on repeated connected statuses.
        auto connected = std::make_shared<bool>(false);
        m_subscriptions.push_back(service->statusChanges().listen([self, connected](const RealtimeStatus &s) {
            const bool now = s.phase == RealtimePhase::connected;
            const bool was = std::exchange(*connected, now);
            if (now && !was && self && !self->m_disposed)
                self->refreshKnown();
        }));
    }
    ref.onDispose([this] {
        m_disposed = true;
        m_debounce.reset();
        m_subscriptions.clear();
    });
    return m_revision;
}

std::optional<UserPresence> PresenceController::entry(const QString &userId) const
{
    const auto it = m_entries.constFind(userId);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

void PresenceController::ensure(const QStringList &userIds)
{
    if (m_disposed)
        return;
    const Instant now = nowInstant();
    bool added = false;
    for (const QString &id : userIds) {
        // An id already waiting or being fetched is not queued twice; this also drops duplicates
        // within one call.
        if (id.isEmpty() || m_inFlight.contains(id) || m_pendingSet.contains(id))
            continue;
        const auto it = m_fetchedAt.constFind(id);
        // The limit is exclusive: a value 44 s old is skipped, one exactly 45 s old is asked
        // again.
        if (it != m_fetchedAt.constEnd() && (now - *it).count() < freshUs)
            continue;
        m_pending.append(id);
        m_pendingSet.insert(id);
        added = true;
    }
    if (!added)
        return;
    if (!m_debounce) {
        m_debounce = Clock::instance().createTimer();
        m_debounce->setSingleShot(true);
        QPointer<PresenceController> self(this);
        m_debounce->setCallback([self] {
            if (self && !self->m_disposed)
                spawnDetached(self, self->runBatch(), "fetch presence");
        });
    }
    m_debounce->start(debounceMs);
}

QCoro::Task<> PresenceController::runBatch()
{
    QPointer<PresenceController> self(this);
    // Takes the whole queue at once, so ids that arrive during the requests below form a new
    // batch.
    const QStringList ids = std::exchange(m_pending, {});
    m_pendingSet.clear();
    // A local share keeps the repository alive across the suspension, even if the member is
    // replaced meanwhile.
    const auto repository = m_repository;
    // 450 ids go out as 200, 200 and 50, each after the answer to the one before.
    for (qsizetype start = 0; start < ids.size(); start += chunkSize) {
        const QStringList chunk = ids.mid(start, chunkSize);
        for (const QString &id : chunk)
            m_inFlight.insert(id);
        QList<UserPresence> answer;
        bool ok = true;
        try {
            answer = co_await repository->batch(chunk);
        } catch (const ApiException &) {
            ok = false;
        }
        // The controller may have been destroyed or disposed during the await, so members are
        // reached through the guarded pointer from here on.
        if (!self || self->m_disposed)
            co_return;
        // Done before the failure check, since an id left in this set would be skipped by ensure
        // from then on.
        for (const QString &id : chunk)
            self->m_inFlight.remove(id);
        if (!ok)
            co_return; // the rest is asked again by the next ensure
        const Instant now = nowInstant();
        for (const UserPresence &p : answer) {
            self->m_fetchedAt.insert(p.userId, now);
            self->put(p);
        }
        // Covers ids the answer did not mention: they get no entry but count as fresh, so they are
        // not requested over and over.
        for (const QString &id : chunk)
            self->m_fetchedAt.insert(id, now);
    }
}

void PresenceController::applyPush(const QString &userId, bool online, bool hidden, std::optional<Instant> lastSeenAt)
{
    if (userId.isEmpty())
        return;
    // A push counts as a fetch, even when it changes nothing, and so holds back requests for this
    // user.
    m_fetchedAt.insert(userId, nowInstant());
    // A hidden user is stored as offline, so readers need to test online only.
    put(UserPresence{userId, online && !hidden, hidden, lastSeenAt});
}

void PresenceController::put(const UserPresence &presence)
{
    auto it = m_entries.find(presence.userId);
    if (it != m_entries.end()) {
        // An equal value ends here: neither the revision nor entryChanged moves, and watchers do
        // not run again.
        if (*it == presence)
            return;
        *it = presence;
    } else {
        m_entries.insert(presence.userId, presence);
    }
    setState(++m_revision);
    emit entryChanged(presence.userId);
}

void PresenceController::refreshKnown()
{
    if (m_fetchedAt.isEmpty())
        return;
    // The ids are copied before the times are cleared; with no times left, ensure sees them all as
    // stale. The entries stay, so the old values remain visible until answers arrive.
    const QStringList known = m_fetchedAt.keys();
    m_fetchedAt.clear();
    ensure(known);
}

void registerPresenceProviders(ProviderRegistry &registry)
{
    if (!registry.contains(presenceRepositoryProvider.name()))
        registry.add(presenceRepositoryProvider);
    if (!registry.contains(presenceProvider.name()))
        registry.add(presenceProvider);
}

} // namespace orvane::presence
