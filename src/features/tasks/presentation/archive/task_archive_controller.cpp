/*
 * Drives a paged list of finished tasks for one space. build creates the loader, shows cached rows
 * and queues the first load; the loader then reports through changedRows, which turns its rows
 * into cards and publishes a new revision. Refresh, paging and scope changes go through the same
 * loader.
 */
#include "features/tasks/presentation/archive/task_archive_controller.h"

#include "core/diagnostics/uncaught.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/tasks/presentation/plaza/task_plaza_controller.h"

namespace orvane::tasks {

QString pagesFailureLine(const TaskPagesState &state)
{
    // A failed first load gives no line here; pagesMode answers "error" for it instead.
    if (!state.error || !state.loaded)
        return QString();
    return QStringLiteral("加载失败：") + ErrorInfo::of(state.error).message;
}

QString pagesMode(const TaskPagesState *state)
{
    if (!state)
        return QStringLiteral("skeleton");
    if (!state->loaded)
        return state->error ? QStringLiteral("error") : QStringLiteral("skeleton");
    return state->rows.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

TaskArchiveController::TaskArchiveController()
    : m_rows([](const ArchiveRow &r) { return r.id; },
             {{"taskId", [](const ArchiveRow &r) { return QVariant(r.id); }},
              {"card", [](const ArchiveRow &r) { return QVariant(r.card); }}},
             this)
{}

quint64 TaskArchiveController::build(Ref &ref, QString orvaneId)
{
    // The role is known only when the current space is the one shown. Otherwise m_manager is left
    // as it was, false at first, and changeScope refuses.
    if (const auto current = ref.read(currentOrvaneProvider); current && *current && (*current)->id == orvaneId)
        m_manager = (*current)->role == OrvaneRole::owner || (*current)->role == OrvaneRole::admin;
    m_loader = std::make_unique<TaskPagesLoader>(ref.read(taskRepositoryProvider), orvaneId, TaskPagesLoader::Filter(),
                                                 [this] { changedRows(); });
    // The loader's callback captures this, so the loader is detached on disposal.
    ref.onDispose([this] {
        if (m_loader)
            m_loader->detach();
    });
    const bool cached = m_loader->applyCached(scope());
    // Queued so that build returns its first state before changedRows sets another; the notifier
    // may be unmounted by then, hence the check.
    QMetaObject::invokeMethod(
        this,
        [this, cached] {
            if (!mounted())
                return;
            changedRows();
            spawnDetached(m_loader->load(scope(), true, cached));
        },
        Qt::QueuedConnection);
    return ++m_revision;
}

QString TaskArchiveController::mode() const
{
    return pagesMode(m_loader ? &m_loader->state() : nullptr);
}

QString TaskArchiveController::failureLine() const
{
    return m_loader ? pagesFailureLine(m_loader->state()) : QString();
}

ErrorInfo TaskArchiveController::errorInfo() const
{
    return m_loader && m_loader->state().error ? ErrorInfo::of(m_loader->state().error) : ErrorInfo();
}

void TaskArchiveController::changedRows()
{
    if (!mounted() || !m_loader)
        return;
    std::vector<ArchiveRow> rows;
    for (const TaskListItem &row : m_loader->state().rows)
        rows.push_back({row.id, plazaCardData(row, false)});
    m_rows.apply(std::move(rows));
    // A new number each time, so the state differs even if the row count does not.
    setState(++m_revision);
}

void TaskArchiveController::refresh()
{
    if (mounted() && m_loader)
        spawnDetached(m_loader->load(scope(), true, false));
}

void TaskArchiveController::loadMore()
{
    if (mounted() && m_loader && hasMore())
        spawnDetached(m_loader->load(scope(), false, false));
}

void TaskArchiveController::changeScope(bool wholeSpace)
{
    // Refused during a load, and for users who are not managers.
    if (!mounted() || !m_loader || !m_manager || m_loader->state().loading || wholeSpace == m_wholeSpace)
        return;
    // Set before scope() is read below, which derives from it. Clearing first keeps rows of the
    // old scope out of the new list.
    m_wholeSpace = wholeSpace;
    m_loader->clear();
    const bool cached = m_loader->applyCached(scope());
    changedRows();
    spawnDetached(m_loader->load(scope(), true, cached));
}

} // namespace orvane::tasks
