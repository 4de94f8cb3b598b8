#pragma once

// The paged list under the archive and the recycle bin: one request at a
// time, a reset or the next cursor, the cached first page shown at once, and
// the failure kept. A failure while rows are shown keeps the rows and is
// held, so the page states under them that the list may be incomplete.

#include "features/tasks/api/task_repository.h"

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::tasks {

struct TaskPagesState {
    QList<TaskListItem> rows;
    std::optional<QString> nextCursor;
    bool loading = false;
    bool loaded = false;
    std::exception_ptr error;
};

class TaskPagesLoader {
public:
    // Each page's rows pass through the filter before they are kept.
    using Filter = std::function<QList<TaskListItem>(const QList<TaskListItem> &)>;

    TaskPagesLoader(std::shared_ptr<TaskRepository> repository, QString orvaneId, Filter filter,
                    std::function<void()> changed);

    const TaskPagesState &state() const { return m_state; }
    TaskPagesState &mutableState() { return m_state; }

    // The cached first page of the scope; true when there was one.
    bool applyCached(TaskListScope scope);
    // Drops the rows and the cursor (a new scope).
    void clear();
    // One page: the first when reset, else the next. Dropped while one runs.
    QCoro::Task<> load(TaskListScope scope, bool reset, bool silent);
    // Ends all answers still on their way.
    void detach() { m_alive = std::make_shared<bool>(true); }

private:
    std::shared_ptr<TaskRepository> m_repository;
    QString m_orvaneId;
    Filter m_filter;
    std::function<void()> m_changed;
    TaskPagesState m_state;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline constexpr int kTaskPagesPageSize = 30;

} // namespace orvane::tasks
