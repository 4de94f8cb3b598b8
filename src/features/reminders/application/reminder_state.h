#pragma once

// The reminders state of the signed-in user: the hub's summary, the listing of
// each view, list and search, the one local scheduler, and the controller
// that keeps them fresh from realtime events, sign-in and sign-out.

#include "core/providers/provider.h"
#include "core/realtime/event_stream.h"
#include "features/reminders/application/reminder_local_scheduler.h"
#include "features/reminders/domain/reminder_models.h"

#include <QHashFunctions>
#include <QObject>
#include <optional>

namespace orvane::reminders {

// The key of a listing: equal when view, listId and search are.
struct ReminderListQuery {
    std::optional<ReminderViewFilter> view;
    std::optional<QString> listId;
    std::optional<QString> search;
    bool operator==(const ReminderListQuery &) const = default;
};
size_t qHash(const ReminderListQuery &query, size_t seed = 0);

class ReminderSyncController : public QObject {
    Q_OBJECT
public:
    explicit ReminderSyncController(Ref &ref);
    ~ReminderSyncController() override;

    // The summary and every listing reload (watched ones at once).
    void invalidateAll();
    // Lists the scheduled view (limit 64) and hands it to the scheduler. Never
    // fails. One run at a time: however often it is asked for while one runs,
    // one more run follows, and every caller waits for the run that covers it.
    QCoro::Task<> syncLocalSchedule();
    // Starts syncLocalSchedule without waiting.
    void startSyncLocalSchedule();

    void dispose();

private:
    QCoro::Task<> runSyncOnce();

    struct State;
    std::unique_ptr<State> d;
};

namespace detail {
QCoro::Task<ReminderSummary> buildReminderSummary(Ref ref);
QCoro::Task<QList<ReminderItem>> buildReminderItems(Ref ref, ReminderListQuery query);
} // namespace detail

inline const FutureProvider<ReminderSummary> reminderSummaryProvider{"reminderSummary", &detail::buildReminderSummary};
inline const FutureProviderFamily<QList<ReminderItem>, ReminderListQuery> reminderItemsProvider{
    "reminderItems", &detail::buildReminderItems};
extern const Provider<ReminderLocalScheduler> reminderLocalSchedulerProvider;
extern const Provider<ReminderSyncController> reminderSyncProvider;

} // namespace orvane::reminders
