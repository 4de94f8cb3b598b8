#pragma once

// The blueprint editor's form as plain data: title and description, the item
// drafts of the three kinds with a flow mode per group, the snapshot text the
// unsaved-changes guard compares, and the items a save sends.

#include "features/tasks/api/blueprint_models.h"
#include "features/tasks/api/draft_form.h"
#include "features/tasks/api/flow_model.h"
#include "features/tasks/api/schedule_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::blueprints {

// "k" + the current time in microseconds in base 36 + a process-wide counter.
QString newBlueprintItemKey();

struct BlueprintDraft {
    ItemKind kind = ItemKind::action;
    QString key;
    QString title;
    QString text;
    QList<AttachmentMeta> attachments;
    IdSet dependsOn;
    // Set by the draft's attachment field while a file is picked, uploads or failed.
    bool attachmentsBusy = false;

    QStringList attachmentIds() const;
    // Trimmed title (none when blank), trimmed text, attachment ids in order.
    TaskContent content() const;
};

// The label of a draft in step tags and the dependency sheet: its trimmed
// title, else its trimmed text, cut to 12 characters plus "…"; "第 n 条"
// (position from 1) when both are blank.
QString blueprintDraftLabel(const BlueprintDraft &draft, int position);

// The schedule settings as the snapshot counts them.
struct BlueprintScheduling {
    bool recurring = false;
    ScheduleRule rule;
    bool enabled = true;
    QStringList assigneeIds;
    TaskPriority priority = TaskPriority::normal;

    // The JSON text of the five settings (assignees sorted).
    QString fingerprint() const;
};

class BlueprintEditorForm : public DraftGroups<BlueprintDraft, &blueprintDraftLabel> {
public:
    // A new blueprint: no precondition, one blank action, the default final.
    BlueprintEditorForm();
    // The drafts of a blueprint being edited, with the flow modes inferred.
    static BlueprintEditorForm fromBlueprint(const BlueprintView &blueprint);

    QString title;
    QString description;

    const BlueprintDraft &addDraft(ItemKind kind);

    // The snapshot text: title, description, flow modes, the schedule
    // settings, then every draft's kind, key, title, text, attachment ids and
    // sorted dependencies.
    QString draftState(const BlueprintScheduling &scheduling) const;

    struct Built {
        // "蓝图标题不能为空。": shown under the title field.
        std::optional<QString> titleError;
        // Any other refusal, reported as a toast.
        std::optional<QString> error;
        QString title;
        QString description;
        QList<BlueprintItemDraft> items;
    };
    // The checks in their order and the items to send: drafts with a blank
    // text are left out, and so are dependencies on them.
    Built build() const;
};

// The schedule name of a blueprint: its title, cut to its first 60 characters.
QString blueprintScheduleName(const QString &title);

} // namespace orvane::blueprints
