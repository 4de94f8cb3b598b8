#pragma once

// The rules of the task edit page that need no service: what makes the
// header dirty, what the header and content checks refuse, when an edited
// content is the same as the stored one, and which dependency writes turn a
// group's stored edges into a flow's edges without ever closing a cycle.

#include "features/tasks/api/flow_model.h"
#include "features/tasks/api/task_models.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// Published, not completed and editable by this user: the header can be edited and saved.
bool canEditTaskHeader(const TaskSnapshot &task);
// True when the selection differs from the task's assignees; never when they cannot change.
bool assigneesDirty(const TaskSnapshot &task, const QStringList &selected);
bool headerDirty(const TaskSnapshot &task, const QString &title, const QString &description,
                 const QStringList &selected);
// The refusal of a header title, or none when it can be saved.
std::optional<QString> headerTitleError(const QString &title);

// The refusal of an item content, or none when it can be saved.
std::optional<QString> contentError(const QString &text, bool attachmentsBusy);
// The content the editor returns: trimmed text, a blank title dropped.
TaskContent editedContent(const QString &title, const QString &text, const QStringList &attachmentIds);
// True when saving `next` over `stored` would change nothing a person sees:
// same title (blank and none alike), same text once trimmed, same attachments.
bool sameContent(const TaskContent &stored, const TaskContent &next);
// The note of the content editor of an item with n active confirmations.
std::optional<QString> confirmationsNote(int n);

// The label a step tag shows for an item it waits for.
QString stepLabel(const TaskContent &content);

// The two sets differ: different size, or `now` lacks a member of `want`.
bool dependenciesDiffer(const QStringList &now, const QStringList &want);

} // namespace orvane
