/*
 * Builds the JSON bodies for creating tasks, from the request down to its item drafts, and
 * provides the string list conversion that the repository also uses. Assignees, the edit flag and
 * the priority are always sent, while an empty description is left out. List order is kept.
 */
#include "features/tasks/api/task_requests.h"

#include <boost/json.hpp>

namespace orvane {

boost::json::array toJsonArray(const QStringList &texts)
{
    boost::json::array out;
    out.reserve(size_t(texts.size()));
    for (const QString &t : texts)
        out.emplace_back(t.toStdString());
    return out;
}

namespace {
boost::json::array draftsJson(const QList<TaskItemDraft> &items)
{
    boost::json::array out;
    for (const TaskItemDraft &d : items)
        out.emplace_back(d.toJson());
    return out;
}
} // namespace

boost::json::object TaskItemDraft::toJson() const
{
    boost::json::object o;
    o["key"] = key.toStdString();
    o["kind"] = itemKindWire(kind).toStdString();
    o["content"] = content.toJson();
    // Left out when empty, so a draft without dependencies has no such key.
    if (!dependsOn.isEmpty())
        o["dependsOn"] = toJsonArray(dependsOn);
    return o;
}

boost::json::object CreateTaskRequest::toJson() const
{
    boost::json::object o;
    // An empty title is treated like a missing one, whereas sourceBlueprintId is tested only for
    // being set.
    if (title && !title->isEmpty())
        o["title"] = title->toStdString();
    if (!description.isEmpty())
        o["description"] = description.toStdString();
    if (sourceBlueprintId)
        o["sourceBlueprintId"] = sourceBlueprintId->toStdString();
    o["assigneeIds"] = toJsonArray(assigneeIds);
    o["allowOtherMembersEdit"] = allowOtherMembersEdit;
    o["priority"] = taskPriorityWire(priority).toStdString();
    o["visibility"] = taskVisibilityWire(visibility).toStdString();
    if (!items.isEmpty())
        o["items"] = draftsJson(items);
    return o;
}

boost::json::object CreateDirectTaskRequest::toJson() const
{
    boost::json::object o;
    o["title"] = title.toStdString();
    if (!description.isEmpty())
        o["description"] = description.toStdString();
    o["assigneeIds"] = toJsonArray(assigneeIds);
    o["allowOtherMembersEdit"] = allowOtherMembersEdit;
    o["priority"] = taskPriorityWire(priority).toStdString();
    // Sent even without drafts, as [], where CreateTaskRequest leaves the key out.
    o["items"] = draftsJson(items);
    return o;
}

} // namespace orvane
