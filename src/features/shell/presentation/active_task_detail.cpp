/*
 * Keeps the open detail pages as a list of token and task id pairs whose last entry is the active
 * one. enter and leave note the id before changing the list, and update signals only if it differs
 * afterwards.
 */
#include "features/shell/presentation/active_task_detail.h"

#include <QQmlEngine>
#include <algorithm>

namespace orvane::shell {

ActiveTaskDetail *ActiveTaskDetail::instance()
{
    static ActiveTaskDetail *one = new ActiveTaskDetail;
    return one;
}

ActiveTaskDetail *ActiveTaskDetail::create(QQmlEngine *, QJSEngine *)
{
    ActiveTaskDetail *one = instance();
    // Without this the QML engine could delete the object that instance() keeps handing out.
    QQmlEngine::setObjectOwnership(one, QQmlEngine::CppOwnership);
    return one;
}

QString ActiveTaskDetail::activeTaskDetailId() const
{
    return m_entries.empty() ? QString() : m_entries.back().taskId;
}

int ActiveTaskDetail::enter(const QString &taskId)
{
    const QString before = activeTaskDetailId();
    const int token = m_nextToken++;
    m_entries.push_back({token, taskId});
    update(before);
    return token;
}

void ActiveTaskDetail::leave(int token)
{
    const QString before = activeTaskDetailId();
    std::erase_if(m_entries, [token](const Entry &e) { return e.token == token; });
    update(before);
}

void ActiveTaskDetail::update(const QString &before)
{
    if (activeTaskDetailId() != before)
        emit activeTaskDetailIdChanged();
}

} // namespace orvane::shell
