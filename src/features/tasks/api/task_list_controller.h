#pragma once

// One task list of the plaza (a space, or all the user's spaces, in one view):
// the cached first page at once and a silent revalidation, further pages by
// cursor, rows patched from realtime events, and a debounced re-fetch of the
// first page when rows may have appeared or an item's confirmations changed
// (a row's counts come only from the service).
//
// A re-fetch answers into the list as it is when the answer arrives: rows
// patched or removed by events meanwhile stay so, and an answer older than a
// later request is dropped.

#include "core/errors/api_exception.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/tasks/api/task_revision_models.h"

#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace orvane {

class TaskRepository;

// A failure as the lists keep it: an ApiException as it is, anything else
// under the client's own code with its description.
ApiException unexpectedFailure(const std::exception_ptr &error);

struct TaskListState {
    QList<TaskListItem> items;
    std::optional<QString> nextCursor;
    bool loadingMore = false;
    bool syncing = false;
    std::optional<ApiException> softError;
    quint64 revision = 0;

    friend bool operator==(const TaskListState &a, const TaskListState &b) { return a.revision == b.revision; }
};

class TaskListController : public ORVANE_ASYNC_NOTIFIER(TaskListState, TaskListQuery) {
    Q_OBJECT
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(QString softError READ softError NOTIFY syncChanged FINAL)

public:
    static constexpr int pageSize = 20;
    static constexpr qint64 debounceMs = 2000;

    TaskListController();
    ~TaskListController() override;

    QCoro::Task<TaskListState> build(Ref ref, TaskListQuery query) override;

    ListModelBase *rows() { return &m_rows; }
    bool syncing() const { return value() && value()->syncing; }
    bool loadingMore() const { return value() && value()->loadingMore; }
    bool hasMore() const { return value() && value()->nextCursor.has_value(); }
    QString softError() const;

    QCoro::Task<> refresh();
    QCoro::Task<> silentRefresh();
    QCoro::Task<> loadMore();

signals:
    void syncChanged();
    void pagingChanged();

private:
    const TaskListState *value() const;
    // Signals the concerns whose values changed since the last state.
    void announceConcerns();
    void publish(TaskListState next);
    // A state whose one changed row the model already holds.
    void publishPatched(TaskListState next);
    QCoro::Task<TaskListPage> fetch(std::optional<QString> cursor);
    std::optional<TaskListPage> peek() const;
    QCoro::Task<> refetch(bool loud);
    void onRealtimeEvent(const RealtimeTaskEvent &event);
    void scheduleRefetch();

    TaskListQuery m_query;
    std::shared_ptr<TaskRepository> m_repository;
    EventSubscription m_events;
    std::unique_ptr<ClockTimer> m_debounce;
    std::optional<TaskListState> m_latest;
    quint64 m_revision = 0;
    quint64 m_generation = 0; // of the first-page requests; only the newest answer counts
    QSet<QString> m_removedDuringFetch;
    bool m_rowsPatched = false;
    struct Shown {
        bool syncing = false;
        QString softError;
        bool loadingMore = false;
        bool hasMore = false;
    };
    Shown m_shown;
    KeyedListModel<TaskListItem> m_rows;
};

inline const AsyncNotifierFamily<TaskListController, TaskListQuery> taskListProvider{"taskList", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskListHandle, orvane::TaskListController, taskListProvider)

// Which view the plaza shows; kept while the tab is left.
class TaskViewModeController : public ORVANE_NOTIFIER(TaskView) {
    Q_OBJECT
    Q_PROPERTY(QString view READ view NOTIFY viewChanged FINAL)
public:
    // The state changes only to a different view.
    TaskViewModeController() { connect(this, &NotifierObject::changed, this, &TaskViewModeController::viewChanged); }
    TaskView build(Ref &) override { return TaskView::mine; }
    QString view() const { return taskViewWire(state()); }
    void select(TaskView view) { setState(view); }
    Q_INVOKABLE void selectView(const QString &wire)
    {
        select(wire == QLatin1String("all") ? TaskView::all : TaskView::mine);
    }
signals:
    void viewChanged();
};

inline const NotifierProvider<TaskViewModeController> taskViewModeProvider{"taskViewMode"};

} // namespace orvane
