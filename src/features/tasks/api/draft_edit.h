#pragma once

// The editing of a form's draft groups as the create-task page and the
// blueprint editor both do it (a form is a DraftGroups of its draft type):
// each step answers whether the form changed, and the page then marks itself
// edited and publishes. What differs between the two pages (the attachments,
// the final draft's sheet) stays with each.

#include "features/attachments/api/attachment_value.h"
#include "features/tasks/api/assignee_picker.h"
#include "features/tasks/api/draft_form.h"
#include "features/tasks/api/draft_row_model.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace orvane::draft_edit {

// Attachment values per draft key, as the drafts' attachment fields show them.
using AttachmentValues = QHash<QString, attachments::AttachmentList>;

// Adds a blank draft to the group QML names by number (see draft_group::kindOfGroup).
template <typename Form> bool addDraft(Form &form, int group)
{
    const auto kind = draft_group::kindOfGroup(group);
    if (!kind)
        return false;
    form.addDraft(*kind);
    return true;
}

enum class Removal { removed, refused, none };

// "至少保留一个执行条目。": why the last action is not removed.
inline QString lastActionRefusal()
{
    return QStringLiteral("至少保留一个执行条目。");
}

// Removes a draft and its attachment values; the last action is refused.
template <typename Form> Removal removeDraft(Form &form, AttachmentValues &values, const QString &key)
{
    switch (form.removeDraft(key)) {
    case Form::RemoveResult::refusedLastAction:
        return Removal::refused;
    case Form::RemoveResult::notFound:
        return Removal::none;
    case Form::RemoveResult::removed:
        break;
    }
    values.remove(key);
    return Removal::removed;
}

// Sets a group's flow mode (0 parallel, 1 sequential, 2 custom).
template <typename Form> bool setFlow(Form &form, int group, int mode)
{
    const auto kind = draft_group::kindOfGroup(group);
    if (!kind || mode < 0 || mode > 2 || static_cast<int>(form.flow(*kind)) == mode)
        return false;
    form.setFlow(*kind, static_cast<ItemFlowMode>(mode));
    return true;
}

// Sets one text of a draft (its title or its body).
template <typename Form, typename Draft = typename Form::DraftType>
bool setText(Form &form, const QString &key, QString Draft::*field, const QString &text)
{
    Draft *d = form.draft(key);
    if (!d || d->*field == text)
        return false;
    d->*field = text;
    return true;
}

// Opens the dependency sheet of a draft over the other drafts of its group.
template <typename Form> void openDependencySheet(const Form &form, DependencySheetState &sheet, const QString &key)
{
    const auto *d = form.draft(key);
    if (!d)
        return;
    sheet.begin(key, form.dependencyCandidates(key), form.blockedDependencies(key), d->dependsOn);
}

// The two groups' rows as the form has them now.
template <typename Form, typename Rows>
void showRows(const Form &form, const AttachmentValues &values, Rows &preconditions, Rows &actions)
{
    using Draft = typename Form::DraftType;
    for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
        std::vector<DraftListRow<Draft>> rows;
        const QList<Draft> &drafts = form.group(kind);
        for (int i = 0; i < drafts.size(); ++i)
            rows.push_back({drafts[i], i + 1, form.stepTag(drafts[i].key), values.value(drafts[i].key)});
        (kind == ItemKind::precondition ? preconditions : actions).apply(std::move(rows));
    }
}

} // namespace orvane::draft_edit
