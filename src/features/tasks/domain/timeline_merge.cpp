/*
 * Merges timeline entries into one list, newest first, and counts tasks for the overview. The
 * merge sorts only the incoming entries and then walks both lists once, so the held list must
 * already descend by sequence. The overview counts come either from rows held locally or from a
 * JSON answer read through the payload readers.
 */
#include "features/tasks/domain/timeline_merge.h"

#include "core/errors/api_exception.h"
#include "features/tasks/domain/task_realtime_apply.h"

#include <algorithm>

namespace orvane {

QList<TimelineEvent> mergeTimeline(const QList<TimelineEvent> &held, QList<TimelineEvent> incoming, bool heldWins)
{
    // Stable, so of two incoming entries with the same sequence the earlier one stays first and
    // push keeps it.
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const TimelineEvent &a, const TimelineEvent &b) { return a.sequence > b.sequence; });
    QList<TimelineEvent> out;
    out.reserve(held.size() + incoming.size());
    qsizetype h = 0;
    qsizetype i = 0;
    // Comparing with the last entry alone finds every duplicate, because entries arrive here in
    // descending order.
    const auto push = [&out](const TimelineEvent &e) {
        if (out.isEmpty() || out.constLast().sequence != e.sequence)
            out.append(e);
    };
    while (h < held.size() || i < incoming.size()) {
        if (i >= incoming.size()) {
            push(held.at(h++));
        } else if (h >= held.size()) {
            push(incoming.at(i++));
        } else if (held.at(h).sequence > incoming.at(i).sequence) {
            push(held.at(h++));
        } else if (held.at(h).sequence < incoming.at(i).sequence) {
            push(incoming.at(i++));
        } else {
            // Both sides advance on a tie. Held 7, 5 and incoming 6, 5 give 7, 6, 5, with the 5
            // taken from held only under heldWins.
            push(heldWins ? held.at(h) : incoming.at(i));
            ++h;
            ++i;
        }
    }
    return out;
}

TaskOverview TaskOverview::fromItems(const QList<TaskListItem> &rows)
{
    TaskOverview o;
    for (const TaskListItem &r : rows) {
        if (r.isCancelled())
            continue;
        // total counts a row before its status is looked at.
        ++o.total;
        switch (r.executionStatus) {
        case ExecutionStatus::inProgress:
            ++o.inProgress;
            break;
        case ExecutionStatus::notStarted:
            ++o.notStarted;
            break;
        case ExecutionStatus::completed:
            ++o.completed;
            break;
        }
    }
    return o;
}

TaskOverview TaskOverview::fromAnswer(const boost::json::object &answer)
{
    const auto count = [&answer](std::string_view key) -> qint64 {
        const auto *v = answer.if_contains(key);
        if (!v || v->is_null())
            return 0;
        // A fraction is cut: 2.9 counts as 2.
        if (const auto n = payload::number(answer, key))
            return *n;
        throw ApiException(QStringLiteral("INVALID_RESPONSE"),
                           QStringLiteral("服务端返回的数据格式异常：overview.") +
                               QString::fromUtf8(key.data(), qsizetype(key.size())));
    };
    TaskOverview o;
    o.total = count("total");
    o.inProgress = count("inProgress");
    o.notStarted = count("notStarted");
    o.completed = count("completed");
    return o;
}

} // namespace orvane
