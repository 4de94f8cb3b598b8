/*
 * Fills one TaskPagesState from a cached page or from the repository and calls m_changed when a
 * load has something to show. applyCached() and clear() change the state without that call, so
 * their caller has to announce the change. load() replaces the rows on a reset and otherwise
 * appends behind the stored cursor. Its answer is applied only while the m_alive token it started
 * with still exists.
 */
#include "features/tasks/application/archive/task_pages_loader.h"

#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/providers/async_value.h"

namespace orvane::tasks {

TaskPagesLoader::TaskPagesLoader(std::shared_ptr<TaskRepository> repository, QString orvaneId, Filter filter,
                                 std::function<void()> changed)
    : m_repository(std::move(repository)), m_orvaneId(std::move(orvaneId)), m_filter(std::move(filter)),
      m_changed(std::move(changed))
{}

bool TaskPagesLoader::applyCached(TaskListScope scope)
{
    const auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    const auto cached = peekSafely([&]() -> std::optional<TaskListPage> {
        TaskRepository::ListOptions options;
        options.limit = kTaskPagesPageSize;
        options.scope = scope;
        return repository->peekList(orvaneId, TaskView::all, options);
    });
    if (!cached)
        return false;
    // The cursor belongs to the unfiltered page, so a page of 30 may leave few rows or none and
    // still have a next page.
    m_state.rows = m_filter ? m_filter(cached->items) : cached->items;
    m_state.nextCursor = cached->nextCursor;
    m_state.loaded = true;
    return true;
}

void TaskPagesLoader::clear()
{
    m_state.rows.clear();
    m_state.nextCursor.reset();
    m_state.loaded = false;
}

QCoro::Task<> TaskPagesLoader::load(TaskListScope scope, bool reset, bool silent)
{
    if (m_state.loading)
        co_return;
    // Both detach() and the loader's destruction release the token, so after the wait an expired
    // pointer means that no member may be touched.
    const std::weak_ptr<bool> alive = m_alive;
    m_state.loading = true;
    if (!silent) {
        m_state.error = nullptr;
        m_changed();
    }
    TaskRepository::ListOptions options;
    options.limit = kTaskPagesPageSize;
    options.scope = scope;
    if (!reset)
        options.cursor = m_state.nextCursor;
    const auto repository = m_repository;
    std::optional<TaskListPage> page;
    std::exception_ptr failure;
    try {
        TaskListPage answer = co_await repository->list(m_orvaneId, TaskView::all, options);
        page = std::move(answer);
    } catch (...) {
        // Held rather than handled here, so that both outcomes pass the check of the token first.
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (page) {
        // Cleared only once the new page is here: until then, and after a failure, the old rows
        // stay.
        if (reset)
            m_state.rows.clear();
        m_state.rows.append(m_filter ? m_filter(page->items) : page->items);
        m_state.nextCursor = page->nextCursor;
        m_state.loaded = true;
        m_state.error = nullptr;
    } else {
        // Kept also while rows are shown: the page says the list may be incomplete.
        AppLogger::instance().warn(QStringLiteral("任务列表加载失败"), describeException(failure));
        m_state.error = failure;
    }
    m_state.loading = false;
    m_changed();
}

} // namespace orvane::tasks
