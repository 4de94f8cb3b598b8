#pragma once

// The request bodies of task creation.

#include "features/tasks/api/task_models.h"

namespace orvane {

// One item of a create body; `key` names the draft within the request and
// `dependsOn` names other drafts of the same request.
struct TaskItemDraft {
    QString key;
    ItemKind kind = ItemKind::action;
    TaskContent content;
    QStringList dependsOn;

    boost::json::object toJson() const;
};

struct CreateTaskRequest {
    std::optional<QString> title;
    QString description;
    std::optional<QString> sourceBlueprintId;
    QStringList assigneeIds;
    bool allowOtherMembersEdit = false;
    TaskPriority priority = TaskPriority::normal;
    TaskVisibility visibility = TaskVisibility::publicTask;
    QList<TaskItemDraft> items;

    boost::json::object toJson() const;
};

struct CreateDirectTaskRequest {
    QString title;
    QString description;
    QStringList assigneeIds;
    bool allowOtherMembersEdit = false;
    TaskPriority priority = TaskPriority::normal;
    QList<TaskItemDraft> items;

    boost::json::object toJson() const;
};

boost::json::array toJsonArray(const QStringList &texts);

} // namespace orvane
