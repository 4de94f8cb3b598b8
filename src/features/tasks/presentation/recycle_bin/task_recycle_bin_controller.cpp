/*
 * Loads the deleted scope of one space page by page, publishes it as list rows and restores single
 * tasks from it. build() creates the page loader, shows cached rows if there are any and queues
 * the first request; the loader reports back through changedRows(), which rebuilds the model and
 * then bumps the revision that serves as notifier state. restore() marks a task as busy and hands
 * it to runRestore(), which waits for the repository and afterwards updates the loader's rows and
 * invalidates the other task providers.
 */
#include "features/tasks/presentation/recycle_bin/task_recycle_bin_controller.h"

#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "features/tasks/presentation/archive/task_archive_controller.h"
#include "features/tasks/presentation/recycle_bin/recycle_bin_rules.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <chrono>

namespace orvane::tasks {

namespace {

// Supplies the current time for both the window filter and the subtitles, cut to whole
// microseconds.
Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace

// The first function gives a row's key, the task id; the map names the roles that delegates read.
TaskRecycleBinController::TaskRecycleBinController()
    : m_rows([](const BinRow &r) { return r.id; },
             {{"taskId", [](const BinRow &r) { return QVariant(r.id); }},
              {"title", [](const BinRow &r) { return QVariant(r.title); }},
              {"subtitle", [](const BinRow &r) { return QVariant(r.subtitle); }},
              {"voided", [](const BinRow &r) { return QVariant(r.voided); }},
              {"restoring", [](const BinRow &r) { return QVariant(r.restoring); }}},
             this)
{}

quint64 TaskRecycleBinController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.read(taskRepositoryProvider);
    // The window is taken once per page, at the time it arrives.
    m_loader = std::make_unique<TaskPagesLoader>(
        m_repository, orvaneId, [](const QList<TaskListItem> &rows) { return binWindow(rows, nowInstant()); },
        [this] { changedRows(); });
    // The loader's callback captures this, so disposal detaches it.
    ref.onDispose([this] {
        if (m_loader)
            m_loader->detach();
    });
    const bool cached = m_loader->applyCached(TaskListScope::deleted);
    // Queued, so that build() can return its initial state before changedRows() sets the next one.
    // The page may be disposed of in between, hence the mounted() check at the start.
    QMetaObject::invokeMethod(
        this,
        [this, cached] {
            if (!mounted())
                return;
            changedRows();
            spawnDetached(m_loader->load(TaskListScope::deleted, true, cached));
        },
        Qt::QueuedConnection);
    // The state is a bare counter; the data is read from the loader and the model.
    return ++m_revision;
}

QString TaskRecycleBinController::mode() const
{
    return pagesMode(m_loader ? &m_loader->state() : nullptr);
}

QString TaskRecycleBinController::failureLine() const
{
    return m_loader ? pagesFailureLine(m_loader->state()) : QString();
}

ErrorInfo TaskRecycleBinController::errorInfo() const
{
    return m_loader && m_loader->state().error ? ErrorInfo::of(m_loader->state().error) : ErrorInfo();
}

void TaskRecycleBinController::changedRows()
{
    if (!mounted() || !m_loader)
        return;
    // Read once, so that the subtitles in one rebuild are measured from the same moment.
    const Instant now = nowInstant();
    std::vector<BinRow> rows;
    for (const TaskListItem &row : m_loader->state().rows)
        rows.push_back({row.id, row.title, binSubtitle(row, now), binRowKind(row) == BinRowKind::voided,
                        m_restoring.contains(row.id)});
    // The model is filled before setState() announces the change, so listeners find the new rows.
    m_rows.apply(std::move(rows));
    setState(++m_revision);
}

void TaskRecycleBinController::refresh()
{
    if (mounted() && m_loader)
        spawnDetached(m_loader->load(TaskListScope::deleted, true, false));
}

// Does nothing without a next cursor. The second argument is what separates it from refresh(),
// which passes true there.
void TaskRecycleBinController::loadMore()
{
    if (mounted() && m_loader && hasMore())
        spawnDetached(m_loader->load(TaskListScope::deleted, false, false));
}

bool TaskRecycleBinController::restore(const QString &taskId)
{
    if (!mounted() || !m_loader || m_restoring.contains(taskId))
        return false;
    // Stays false for an id that is not among the loaded rows, so unknown and voided tasks are
    // both refused.
    bool deleted = false;
    for (const TaskListItem &row : m_loader->state().rows)
        if (row.id == taskId)
            deleted = binRowKind(row) == BinRowKind::deleted;
    if (!deleted)
        return false;
    // Marked before the coroutine starts, so a second tap is turned away and the row shows as busy
    // at once. The return value true means the request has started, not that it has succeeded.
    m_restoring.insert(taskId);
    changedRows();
    spawnDetached(runRestore(taskId));
    return true;
}

// Takes the id by value: the coroutine outlives the caller's reference.
QCoro::Task<> TaskRecycleBinController::runRestore(QString taskId)
{
    QPointer<TaskRecycleBinController> self(this);
    const auto repository = m_repository;
    ProviderContainer *container = &ref().container();
    const QString orvaneId = m_orvaneId;
    std::exception_ptr failure;
    bool restored = false;
    try {
        (void)co_await repository->restore(taskId);
        restored = true;
    } catch (...) {
        // Only kept here; it is reported further down, once it is known that the controller still
        // exists.
        failure = std::current_exception();
    }
    // The controller may have been destroyed or disposed of during the wait, so this check must
    // come before any access to its members.
    if (!self || !self->mounted())
        co_return;
    if (restored) {
        // Every list and both overviews: the space's and the mine view's counts.
        container->invalidate(taskListProvider);
        container->invalidate(taskOverviewProvider(orvaneId));
        container->invalidate(taskOverviewProvider(kMyAllOrvanes));
        // Removes the row locally, so it disappears without waiting for a reload.
        QList<TaskListItem> &rows = self->m_loader->mutableState().rows;
        rows.removeIf([&](const TaskListItem &r) { return r.id == taskId; });
    } else {
        AppLogger::instance().warn(QStringLiteral("恢复任务失败"), describeException(failure));
        OrvaneToast::error(failure);
    }
    // Done after success and failure alike, so a failed task can be restored again. It must
    // precede changedRows(), which copies the busy flag from this set into the rows.
    self->m_restoring.remove(taskId);
    self->changedRows();
}

} // namespace orvane::tasks
