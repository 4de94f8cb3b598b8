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
    ref.onDispose([this] {
        if (m_loader)
            m_loader->detach();
    });
    const bool cached = m_loader->applyCached(TaskListScope::deleted);
    QMetaObject::invokeMethod(
        this,
        [this, cached] {
            if (!mounted())
                return;
            changedRows();
            spawnDetached(this, m_loader->load(TaskListScope::deleted, true, cached), "load the recycle bin");
        },
        Qt::QueuedConnection);
    return ++m_revision;
}

TaskRecycleBinController::Mode TaskRecycleBinController::mode() const
{
    return Mode(int(pagesMode(m_loader ? &m_loader->state() : nullptr)));
}

QString TaskRecycleBinController::failureLine() const
{
    return m_loader ? pagesFailureLine(m_loader->state()) : QString();
}

ErrorInfo TaskRecycleBinController::errorInfo() const
{
    return m_loader && m_loader->state().error ? ErrorInfo::of(m_loader->state().error) : ErrorInfo();
}

TaskRecycleBinController::Shown TaskRecycleBinController::shown() const
{
    const ErrorInfo error = errorInfo();
    return Shown{loading(), mode(), count(), hasMore(), failureLine(), error.code, error.message, error.requestId};
}

void TaskRecycleBinController::publish()
{
    const Shown now = shown();
    const Shown before = std::exchange(m_shown, now);
    if (now.loading != before.loading)
        emit loadingChanged();
    Shown content = now;
    content.loading = before.loading;
    if (!(content == before))
        emit contentChanged();
}

void TaskRecycleBinController::changedRows()
{
    if (!mounted() || !m_loader)
        return;
    const Instant now = nowInstant();
    std::vector<BinRow> rows;
    for (const TaskListItem &row : m_loader->state().rows)
        rows.push_back({row.id, row.title, binSubtitle(row, now), binRowKind(row) == BinRowKind::voided,
                        m_restoring.contains(row.id)});
    m_rows.apply(std::move(rows));
    publish();
    setState(++m_revision);
}

void TaskRecycleBinController::refresh()
{
    if (mounted() && m_loader)
        spawnDetached(this, m_loader->load(TaskListScope::deleted, true, false), "refresh the recycle bin");
}

void TaskRecycleBinController::loadMore()
{
    if (mounted() && m_loader && hasMore())
        spawnDetached(this, m_loader->load(TaskListScope::deleted, false, false), "load more of the recycle bin");
}

bool TaskRecycleBinController::restore(const QString &taskId)
{
    if (!mounted() || !m_loader || m_restoring.contains(taskId))
        return false;
    bool deleted = false;
    for (const TaskListItem &row : m_loader->state().rows)
        if (row.id == taskId)
            deleted = binRowKind(row) == BinRowKind::deleted;
    if (!deleted)
        return false;
    return runAction(m_restore, this, &TaskRecycleBinController::runRestore, taskId);
}

QCoro::Task<> TaskRecycleBinController::runRestore(QString taskId)
{
    QPointer<TaskRecycleBinController> self(this);
    const auto repository = m_repository;
    ProviderContainer *container = &ref().container();
    const QString orvaneId = m_orvaneId;
    m_restoring.insert(taskId);
    changedRows();
    std::exception_ptr failure;
    try {
        (void)co_await repository->restore(taskId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        // Every list and both overviews: the space's and the mine view's counts.
        container->invalidate(taskListProvider);
        container->invalidate(taskOverviewProvider(orvaneId));
        container->invalidate(taskOverviewProvider(kMyAllOrvanes));
        QList<TaskListItem> &rows = self->m_loader->mutableState().rows;
        rows.removeIf([&](const TaskListItem &r) { return r.id == taskId; });
    }
    self->m_restoring.remove(taskId);
    self->changedRows();
    // The action reports the failure (log and toast).
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orvane::tasks
