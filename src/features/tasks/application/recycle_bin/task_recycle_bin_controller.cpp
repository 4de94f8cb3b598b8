/*
 * Pages through one space's removed tasks and restores the deleted ones. Each loaded page is cut
 * to the retention window, then applyRows turns the rows into display lines. restore checks the
 * request and starts runRestore, which marks the task as busy, calls the repository and, on
 * success, invalidates the lists and overviews that depend on it. The set of ids in m_restoring
 * links the two sides: it blocks a second restore of the same task and drives each line's
 * restoring flag.
 */
#include "features/tasks/application/recycle_bin/task_recycle_bin_controller.h"

#include "core/time/clock.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/application/archive/task_archive_controller.h"
#include "features/tasks/application/recycle_bin/recycle_bin_rules.h"
#include "features/tasks/application/task_overview_controllers.h"

#include <QPointer>
#include <chrono>

namespace orvane::tasks {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace

TaskRecycleBinController::TaskRecycleBinController()
    : TaskPagesController({"load the recycle bin", "refresh the recycle bin", "load more of the recycle bin"}),
      m_rows([](const BinRow &r) { return r.id; },
             {{"taskId", [](const BinRow &r) { return QVariant(r.id); }},
              {"title", [](const BinRow &r) { return QVariant(r.title); }},
              {"subtitle", [](const BinRow &r) { return QVariant(r.subtitle); }},
              {"voided", [](const BinRow &r) { return QVariant(r.voided); }},
              {"restoring", [](const BinRow &r) { return QVariant(r.restoring); }}},
             this)
{}

quint64 TaskRecycleBinController::build(Ref &ref, QString orvaneId)
{
    m_repository = ref.read(taskRepositoryProvider);
    // The window is taken once per page, at the time it arrives.
    return startPages(ref, orvaneId, [](const QList<TaskListItem> &rows) { return binWindow(rows, nowInstant()); });
}

// One instant serves the whole pass, so all subtitles count from the same moment. The window is
// not applied again here.
void TaskRecycleBinController::applyRows(const QList<TaskListItem> &rows)
{
    const Instant now = nowInstant();
    std::vector<BinRow> shown;
    for (const TaskListItem &row : rows)
        shown.push_back({row.id, row.title, binSubtitle(row, now), binRowKind(row) == BinRowKind::voided,
                         m_restoring.contains(row.id)});
    m_rows.apply(std::move(shown));
}

bool TaskRecycleBinController::restore(const QString &taskId)
{
    if (!mounted() || !loader() || m_restoring.contains(taskId))
        return false;
    bool deleted = false;
    // An id that is not among the loaded rows leaves this false, so it is refused just like a
    // voided row.
    for (const TaskListItem &row : loader()->state().rows)
        if (row.id == taskId)
            deleted = binRowKind(row) == BinRowKind::deleted;
    if (!deleted)
        return false;
    return runAction(m_restore, this, &TaskRecycleBinController::runRestore, taskId);
}

// The id is taken by value because the coroutine outlives the caller's reference once it suspends.
QCoro::Task<> TaskRecycleBinController::runRestore(QString taskId)
{
    // The controller may be destroyed during the await, so what is needed later is copied to
    // locals and members are reached through self afterwards.
    QPointer<TaskRecycleBinController> self(this);
    const auto repository = m_repository;
    ProviderContainer *container = &ref().container();
    const QString orvaneId = this->orvaneId();
    m_restoring.insert(taskId);
    changedRows();
    std::exception_ptr failure;
    try {
        (void)co_await repository->restore(taskId);
    } catch (...) {
        // Held rather than thrown at once, so that the busy mark is cleared on failure too.
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        // Every list and both overviews: the space's and the mine view's counts.
        container->invalidate(taskListProvider);
        container->invalidate(taskOverviewProvider(orvaneId));
        container->invalidate(taskOverviewProvider(kMyAllOrvanes));
        // Dropping the row locally makes it disappear without reloading the pages; after a failure
        // it stays and can be tried again.
        QList<TaskListItem> &rows = self->loader()->mutableState().rows;
        rows.removeIf([&](const TaskListItem &r) { return r.id == taskId; });
    }
    self->m_restoring.remove(taskId);
    self->changedRows();
    // The action reports the failure (log and toast).
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orvane::tasks
