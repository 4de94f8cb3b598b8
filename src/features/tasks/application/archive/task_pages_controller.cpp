/*
 * Drives a paged task list for the controllers derived from it. startPages creates the loader,
 * shows cached rows if there are any and queues the first load; restart, refresh and loadMore
 * start further loads. The loader reports back through changedRows, which passes the rows to
 * applyRows, emits the property signals that are due and raises the revision given to setState.
 */
#include "features/tasks/application/archive/task_pages_controller.h"

#include "core/actions/action_state.h"

namespace orvane::tasks {

QString pagesFailureLine(const TaskPagesState &state)
{
    // A failure before anything has loaded is left to PagesMode::Error; this line is for a later
    // failure, when the page already has content to keep.
    if (!state.error || !state.loaded)
        return QString();
    return QStringLiteral("加载失败：") + ErrorInfo::of(state.error).message;
}

PagesMode pagesMode(const TaskPagesState *state)
{
    if (!state)
        return PagesMode::Skeleton;
    if (!state->loaded)
        return state->error ? PagesMode::Error : PagesMode::Skeleton;
    return state->rows.isEmpty() ? PagesMode::Empty : PagesMode::List;
}

quint64 TaskPagesController::startPages(Ref &ref, QString orvaneId, TaskPagesLoader::Filter filter)
{
    m_orvaneId = orvaneId;
    m_loader = std::make_unique<TaskPagesLoader>(ref.read(taskRepositoryProvider), orvaneId, std::move(filter),
                                                 [this] { changedRows(); });
    // The loader's callback captures this, so it is detached when the provider is disposed.
    ref.onDispose([this] {
        if (m_loader)
            m_loader->detach();
    });
    const bool cached = m_loader->applyCached(source());
    // Publishing and loading wait for the event loop, so they run after build has returned its
    // first value. The controller may be disposed in between, hence the mounted() check inside.
    QMetaObject::invokeMethod(
        this,
        [this, cached] {
            if (!mounted())
                return;
            changedRows();
            spawnDetached(this, m_loader->load(source(), true, cached), m_texts.load);
        },
        Qt::QueuedConnection);
    return ++m_revision;
}

void TaskPagesController::restart()
{
    // The old rows go first, so rows of the previous scope cannot linger while the new ones load.
    m_loader->clear();
    const bool cached = m_loader->applyCached(source());
    changedRows();
    spawnDetached(this, m_loader->load(source(), true, cached), m_texts.load);
}

TaskPagesController::Mode TaskPagesController::mode() const
{
    // The cast goes by number, so Mode and PagesMode must keep matching values.
    return Mode(int(pagesMode(m_loader ? &m_loader->state() : nullptr)));
}

QString TaskPagesController::failureLine() const
{
    return m_loader ? pagesFailureLine(m_loader->state()) : QString();
}

ErrorInfo TaskPagesController::errorInfo() const
{
    return m_loader && m_loader->state().error ? ErrorInfo::of(m_loader->state().error) : ErrorInfo();
}

TaskPagesController::Shown TaskPagesController::shown() const
{
    const ErrorInfo error = errorInfo();
    return Shown{loading(), mode(), count(), hasMore(), failureLine(), error.code, error.message, error.requestId};
}

void TaskPagesController::publish()
{
    publishOwn();
    const Shown now = shown();
    // The new state is stored before any signal, so a slot that publishes again compares against
    // current values.
    const Shown before = std::exchange(m_shown, now);
    if (now.loading != before.loading)
        emit loadingChanged();
    // Setting loading back to its old value keeps it out of the comparison: when a refresh merely
    // starts, loadingChanged is emitted and contentChanged is not.
    Shown content = now;
    content.loading = before.loading;
    if (!(content == before))
        emit contentChanged();
}

void TaskPagesController::changedRows()
{
    if (!mounted() || !m_loader)
        return;
    applyRows(m_loader->state().rows);
    publish();
    setState(++m_revision);
}

void TaskPagesController::refresh()
{
    if (mounted() && m_loader)
        spawnDetached(this, m_loader->load(source(), true, false), m_texts.refresh);
}

void TaskPagesController::loadMore()
{
    // hasMore() stops requests past the last page; the first false asks to continue, where refresh
    // passes true to start over.
    if (mounted() && m_loader && hasMore())
        spawnDetached(this, m_loader->load(source(), false, false), m_texts.more);
}

} // namespace orvane::tasks
