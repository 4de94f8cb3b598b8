/*
 * Feeds the reminder pages with data and keeps the desktop notifications current while a user is
 * signed in. The build functions fetch the summary and the listings from the repository, or give
 * empty results without a session. ReminderSyncController listens to realtime events and to the
 * auth state: an event invalidates the cached data and starts a sync, a session starts a sync, and
 * its absence cancels the notifications. syncLocalSchedule lets one run go at a time, and
 * runSyncOnce fetches the listing and hands it to ReminderLocalScheduler. The State object ties
 * these together, and its disposed flag stops late callbacks.
 */
#include "features/reminders/application/reminder_state.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/local_notifications/local_notification_providers.h"
#include "core/networking/latch.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/storage/app_paths.h"
#include "features/reminders/data/reminder_repository.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>
#include <utility>

namespace orvane::reminders {

namespace {

using AuthState = AsyncValue<std::optional<AuthSession>>;

// The session a state carries: a loading or failed state keeps the previous one.
const AuthSession *sessionOf(const AuthState &state)
{
    // The result points into `state` and is valid only as long as that state lives. It is null
    // both when there is no value and when the value holds no session.
    const std::optional<AuthSession> *value = state.valueOrNull();
    return value && *value ? &**value : nullptr;
}

} // namespace

size_t qHash(const ReminderListQuery &query, size_t seed)
{
    // No view feeds 0 and a view feeds its number plus 1, so a view numbered 0 differs from none.
    // The has_value flags do the same for text: an absent list id and an empty one feed different
    // values.
    return qHashMulti(seed, query.view ? int(*query.view) + 1 : 0, query.listId.has_value(),
                      query.listId.value_or(QString()), query.search.has_value(), query.search.value_or(QString()));
}

namespace detail {

QCoro::Task<ReminderSummary> buildReminderSummary(Ref ref)
{
    const AuthState auth = ref.watch(authControllerProvider);
    // Signed out, the answer is an empty summary and the repository is not asked.
    if (!sessionOf(auth))
        co_return ReminderSummary{};
    const std::shared_ptr<ReminderRepository> repository = ref.watch(reminderRepositoryProvider);
    ReminderSummary summary = co_await repository->summary();
    co_return summary;
}

QCoro::Task<QList<ReminderItem>> buildReminderItems(Ref ref, ReminderListQuery query)
{
    const AuthState auth = ref.watch(authControllerProvider);
    if (!sessionOf(auth))
        co_return QList<ReminderItem>{};
    const std::shared_ptr<ReminderRepository> repository = ref.watch(reminderRepositoryProvider);
    ReminderListOptions options;
    // An absent list id or search is passed on as absent, so the view alone then decides the
    // listing.
    options.listId = query.listId;
    options.q = query.search;
    QList<ReminderItem> items = co_await repository->list(query.view, options);
    co_return items;
}

} // namespace detail

const Provider<ReminderLocalScheduler> reminderLocalSchedulerProvider{
    QStringLiteral("reminderLocalScheduler"), [](Ref &ref) {
        return std::make_shared<ReminderLocalScheduler>(ref.watch(localNotificationServiceProvider),
                                                        AppPaths::appSupportDirectory() +
                                                            QStringLiteral("/reminder_notifications"));
    }};

const Provider<ReminderSyncController> reminderSyncProvider{QStringLiteral("reminderSync"), [](Ref &ref) {
                                                                auto controller =
                                                                    std::make_shared<ReminderSyncController>(ref);
                                                                // The dispose callback holds the controller weakly;
                                                                // a shared pointer there would keep it alive for as
                                                                // long as the callback is registered.
                                                                std::weak_ptr<ReminderSyncController> weak = controller;
                                                                ref.onDispose([weak] {
                                                                    if (auto c = weak.lock())
                                                                        c->dispose();
                                                                });
                                                                return controller;
                                                            }};

struct ReminderSyncController::State {
    ProviderContainer *container = nullptr;
    EventSubscription events;
    bool disposed = false;
    // The user whose notifications were scheduled last, for the sign-out.
    QString lastUserId;
    // One run at a time; asked for while it runs, one more follows it.
    bool running = false;
    // Present only while someone waits for a follow-up run; all who wait share it.
    std::shared_ptr<Latch> rerun;
};

ReminderSyncController::ReminderSyncController(Ref &ref) : d(std::make_unique<State>())
{
    d->container = &ref.container();
    QPointer<ReminderSyncController> self(this);
    ref.listen(
        realtimeServiceProvider,
        [self](const std::shared_ptr<RealtimeService> &service) {
            if (!self)
                return;
            // The subscription to the previous service ends first, also when the new service is
            // null, so events from a replaced service no longer start syncs.
            self->d->events.cancel();
            if (!service || self->d->disposed)
                return;
            self->d->events = service->reminderEvents().listen([self](const RealtimeReminderEvent &) {
                // Either kind, unread: everything reloads and the week is scheduled again.
                if (!self || self->d->disposed)
                    return;
                self->invalidateAll();
                self->startSyncLocalSchedule();
            });
        },
        true);
    ref.listen(authControllerProvider, [self](const AuthState &state) {
        if (!self || self->d->disposed)
            return;
        if (sessionOf(state)) {
            self->startSyncLocalSchedule();
            return;
        }
        // Reached for a state without a session. The scheduler queues the cancel behind a sync
        // still running, and that sync stops scheduling once it sees a request waiting.
        const std::shared_ptr<ReminderLocalScheduler> scheduler =
            self->d->container->read(reminderLocalSchedulerProvider);
        // The exchange clears lastUserId, so a second signed-out state in a row passes an empty
        // id.
        spawnDetached(self, scheduler->cancelAll(std::exchange(self->d->lastUserId, QString())),
                      "cancel the reminder notifications");
    });
    // A session that exists when the controller is built gets its sync here, without waiting for
    // the auth state to change.
    if (sessionOf(d->container->read(authControllerProvider)))
        startSyncLocalSchedule();
}

ReminderSyncController::~ReminderSyncController()
{
    // Callers waiting for a follow-up run that will not come are released.
    if (d->rerun)
        d->rerun->set();
}

void ReminderSyncController::invalidateAll()
{
    d->container->invalidate(reminderSummaryProvider);
    d->container->invalidate(reminderItemsProvider);
}

void ReminderSyncController::startSyncLocalSchedule()
{
    spawnDetached(this, syncLocalSchedule(), "sync the local reminder notifications");
}

void ReminderSyncController::dispose()
{
    // Runs already under way are not interrupted: runSyncOnce sees the flag after its listing and
    // stops before scheduling.
    d->disposed = true;
    d->events.cancel();
}

// The first caller loops until nobody has asked again. If B and C ask during run A, they share one
// latch and both resume after a single second run; D, asking during that one, gets a third.
QCoro::Task<> ReminderSyncController::syncLocalSchedule()
{
    QPointer<ReminderSyncController> self(this);
    if (d->running) {
        // However many ask while a run lists or schedules, one run follows it.
        if (!d->rerun)
            d->rerun = std::make_shared<Latch>();
        const std::shared_ptr<Latch> latch = d->rerun;
        co_await qCoro(latch.get(), &Latch::fired);
        co_return;
    }
    d->running = true;
    std::shared_ptr<Latch> done;
    for (;;) {
        co_await self->runSyncOnce();
        // Released even if the controller is gone, because this latch has left State and the
        // destructor no longer sees it.
        if (done)
            done->set();
        if (!self)
            co_return;
        // Taken out before the next run starts, so that a request made during that run creates a
        // new latch and gets a run with fresh data.
        done = std::exchange(self->d->rerun, nullptr);
        if (!done)
            break;
    }
    self->d->running = false;
}

QCoro::Task<> ReminderSyncController::runSyncOnce()
{
    QPointer<ReminderSyncController> self(this);
    if (d->disposed)
        co_return;
    try {
        const AuthSession *session = sessionOf(d->container->read(authControllerProvider));
        if (!session)
            co_return;
        // The id is copied before the listing is awaited, as the session can change meanwhile; the
        // check afterwards compares against this copy.
        const QString userId = session->user.id;
        const std::shared_ptr<ReminderRepository> repository = d->container->read(reminderRepositoryProvider);
        const std::shared_ptr<ReminderLocalScheduler> scheduler = d->container->read(reminderLocalSchedulerProvider);
        ReminderListOptions options;
        // Of these, pickUpcomingReminders keeps at most 32, after dropping those outside its
        // window.
        options.limit = 64;
        const QList<ReminderItem> items = co_await repository->list(ReminderViewFilter::scheduled, options);
        if (!self || self->d->disposed)
            co_return;
        // Signed out or another user while the listing ran: it is not theirs to schedule.
        const AuthSession *now = sessionOf(self->d->container->read(authControllerProvider));
        if (!now || now->user.id != userId)
            co_return;
        // Stored before the scheduler is awaited, so a sign-out during the scheduling already
        // passes this user's id.
        self->d->lastUserId = userId;
        co_await scheduler->syncUpcoming(userId, items);
    } catch (...) {
        // Swallowed: the notifications scheduled before stay as they were.
    }
}

} // namespace orvane::reminders
