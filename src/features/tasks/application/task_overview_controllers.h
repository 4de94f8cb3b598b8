/*
 * Declares two async notifiers and a search provider, each made per key and disposed
 * automatically. Every value the notifiers hand out carries a rising revision, and equality looks
 * at that number alone, so no lists or counts are compared. QML properties have narrower signals
 * than the general change: each controller remembers what it last announced and emits only on a
 * difference.
 */
#pragma once

// The plaza's overview counts, one task's activity timeline (newest first,
// kept current from realtime events with gaps filled), and task search.

#include "core/errors/api_exception.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/tasks/domain/timeline_merge.h"

#include <QObject>
#include <memory>
#include <utility>

namespace orvane {

// A forward declaration is enough, since std::shared_ptr may hold a type that is incomplete here.
class TaskRepository;

// Equal counts from two loads are still different values: 5 tasks at revision 3 do not equal 5
// tasks at revision 4.
struct TaskOverviewValue {
    TaskOverview counts;
    quint64 revision = 0;
    friend bool operator==(const TaskOverviewValue &a, const TaskOverviewValue &b) { return a.revision == b.revision; }
};

// Counts for one orvane, or for kMyAllOrvanes. Until a value is loaded the properties read from a
// default-made TaskOverview.
class TaskOverviewController : public ORVANE_ASYNC_NOTIFIER(TaskOverviewValue, QString) {
    Q_OBJECT
    Q_PROPERTY(qint64 total READ total NOTIFY countsChanged FINAL)
    Q_PROPERTY(qint64 inProgress READ inProgress NOTIFY countsChanged FINAL)
    Q_PROPERTY(qint64 notStarted READ notStarted NOTIFY countsChanged FINAL)
    Q_PROPERTY(qint64 completed READ completed NOTIFY countsChanged FINAL)
public:
    // Milliseconds from a counted realtime event to the silent reload.
    static constexpr qint64 debounceMs = 1000;

    TaskOverviewController();

    QCoro::Task<TaskOverviewValue> build(Ref ref, QString key) override;
    QCoro::Task<> refresh();

    qint64 total() const { return counts().total; }
    qint64 inProgress() const { return counts().inProgress; }
    qint64 notStarted() const { return counts().notStarted; }
    qint64 completed() const { return counts().completed; }

signals:
    void countsChanged();

private:
    TaskOverview counts() const { return state().hasValue() ? state().value().counts : TaskOverview(); }
    QCoro::Task<TaskOverview> load();
    QCoro::Task<> silentRefresh();
    // Counts up before use, so each value made by this controller differs from the one before.
    TaskOverviewValue next(TaskOverview c) { return {c, ++m_revision}; }

    QString m_key;
    std::shared_ptr<TaskRepository> m_repository;
    EventSubscription m_events;
    // Null until the first counted event, and again after disposal.
    std::unique_ptr<ClockTimer> m_debounce;
    quint64 m_revision = 0;
    // The counts last compared by the constructor's handler, which decides whether countsChanged
    // is due.
    TaskOverview m_shown;
};

inline const AsyncNotifierFamily<TaskOverviewController, QString> taskOverviewProvider{"taskOverview",
                                                                                       AutoDispose::Yes};

struct TimelineState {
    QList<TimelineEvent> events; // newest first
    // Where loadMore() continues towards older events; unset when there are none left to ask for.
    std::optional<qint64> nextBeforeSequence;
    bool loadingMore = false;
    bool syncing = false;
    // A failed refresh or failed older page, while the events stay usable. A failed first load is
    // not kept here but leaves build() as its exception.
    std::optional<ApiException> softError;
    quint64 revision = 0;
    friend bool operator==(const TimelineState &a, const TimelineState &b) { return a.revision == b.revision; }
};

// After the first load every change goes through publish(), which stamps the revision and keeps
// m_latest in step with the provider's state.
class TimelineController : public ORVANE_ASYNC_NOTIFIER(TimelineState, QString) {
    Q_OBJECT
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged FINAL)
public:
    TimelineController();
    QCoro::Task<TimelineState> build(Ref ref, QString taskId) override;
    QCoro::Task<> refresh();
    QCoro::Task<> loadMore();

    bool syncing() const { return value() && value()->syncing; }
    bool loadingMore() const { return value() && value()->loadingMore; }
    const TimelineState *value() const;

signals:
    void syncChanged();
    void pagingChanged();

private:
    void publish(TimelineState next);
    void onRealtimeEvent(const RealtimeTaskEvent &event);
    QCoro::Task<> fillGap(qint64 after);
    QCoro::Task<> refreshNewest();

    QString m_taskId;
    std::shared_ptr<TaskRepository> m_repository;
    EventSubscription m_events;
    // The newest state, filled by build() and publish(); value() prefers it to the provider's own.
    std::optional<TimelineState> m_latest;
    bool m_fillingGap = false;
    quint64 m_revision = 0;
    // Number of the latest refreshNewest() run; answers to earlier runs are dropped.
    quint64 m_newestGeneration = 0;
    bool m_shownSyncing = false;
    bool m_shownLoadingMore = false;
};

inline const AsyncNotifierFamily<TimelineController, QString> timelineProvider{"timeline", AutoDispose::Yes};

namespace detail {
QCoro::Task<QList<TaskListItem>> buildTaskSearch(Ref ref, std::pair<QString, QString> key);
}
// Keyed by (space id or __my_all__, the query as typed).
inline const FutureProviderFamily<QList<TaskListItem>, std::pair<QString, QString>> taskSearchProvider{
    "taskSearch", &detail::buildTaskSearch, AutoDispose::Yes};

} // namespace orvane
