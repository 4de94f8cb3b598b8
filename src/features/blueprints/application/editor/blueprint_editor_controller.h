#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_value.h"
#include "features/blueprints/application/editor/blueprint_editor_form.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/api/assignee_picker.h"
#include "features/tasks/api/draft_edit.h"
#include "features/tasks/api/draft_row_model.h"
#include "features/tasks/api/form_request_key.h"
#include "features/tasks/api/recurrence_section_controller.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {
class ApiException;
}

namespace orvane::blueprints {

// The blueprint editor of one page, keyed "<space id>|<blueprint id>|<form id>"
// (an empty blueprint id creates a blueprint). Holds the form, the schedule
// settings of owners and admins, the two sheets' state and the save.
//
// The schedule is sent only when its settings differ from what was loaded,
// and an update carries the schedule's name, task title and editing right
// over. When the blueprint saves but its schedule does not, the page stays
// open on the saved blueprint at its new version, so the schedule can be
// saved again.
class BlueprintEditorController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BlueprintEditorHandle")
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString blueprintId READ blueprintId NOTIFY identityChanged FINAL)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged FINAL)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged FINAL)
    Q_PROPERTY(QString titleError READ titleError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString conflictNotice READ conflictNotice NOTIFY formChanged FINAL)
    Q_PROPERTY(qint64 expectedVersion READ expectedVersion NOTIFY formChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *preconditions READ preconditions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *actions READ actions CONSTANT FINAL)
    Q_PROPERTY(int preconditionFlow READ preconditionFlow NOTIFY formChanged FINAL)
    Q_PROPERTY(int actionFlow READ actionFlow NOTIFY formChanged FINAL)
    Q_PROPERTY(int preconditionCount READ preconditionCount NOTIFY formChanged FINAL)
    Q_PROPERTY(int actionCount READ actionCount NOTIFY formChanged FINAL)
    Q_PROPERTY(QString finalKey READ finalKey NOTIFY formChanged FINAL)
    Q_PROPERTY(QString finalTitle READ finalTitle NOTIFY formChanged FINAL)
    Q_PROPERTY(QString finalContent READ finalContent NOTIFY formChanged FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList finalAttachments READ finalAttachments NOTIFY formChanged FINAL)
    // The schedule section: shown to owners and admins once the space answered.
    Q_PROPERTY(bool canSchedule READ canSchedule NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(int scheduleCount READ scheduleCount NOTIFY scheduleChanged FINAL)
    // "已有 n 个周期任务，请在「周期任务」中管理。" for two or more schedules, else empty.
    Q_PROPERTY(QString scheduleNotice READ scheduleNotice NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(bool recurring READ recurring NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(orvane::schedules::RecurrenceSectionController *recurrence READ recurrence CONSTANT FINAL)
    Q_PROPERTY(bool membersLoaded READ membersLoaded NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(QString assigneeValue READ assigneeValue NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(QString assigneeNames READ assigneeNames NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(bool urgent READ urgent WRITE setUrgent NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(bool dirty READ dirty NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool saved READ saved NOTIFY statusChanged FINAL)
    // The version the save reached (0 before it), for the page that opened the editor.
    Q_PROPERTY(int savedVersion READ savedVersion NOTIFY statusChanged FINAL)
    // While a save runs, and after one succeeded until the page is gone.
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *reloading READ reloading CONSTANT FINAL)
    Q_PROPERTY(orvane::AssigneePickerState *assigneePicker READ assigneePicker CONSTANT FINAL)
    Q_PROPERTY(orvane::DependencySheetState *dependencySheet READ dependencySheet CONSTANT FINAL)

public:
    BlueprintEditorController();

    QCoro::Task<quint64> build(Ref ref, QString formKey) override;

    QString orvaneId() const { return m_orvaneId; }
    QString blueprintId() const { return m_blueprintId; }
    bool isEdit() const { return !m_blueprintId.isEmpty(); }
    QString pageTitle() const { return isEdit() ? QStringLiteral("编辑蓝图") : QStringLiteral("新建蓝图"); }
    QString primaryLabel() const { return isEdit() ? QStringLiteral("保存修改") : QStringLiteral("创建蓝图"); }
    QString title() const { return m_form.title; }
    void setTitle(const QString &title);
    QString description() const { return m_form.description; }
    void setDescription(const QString &description);
    QString titleError() const { return m_titleError; }
    QString conflictNotice() const { return m_conflictNotice; }
    qint64 expectedVersion() const { return m_expectedVersion; }
    ListModelBase *preconditions() { return &m_preconditionRows; }
    ListModelBase *actions() { return &m_actionRows; }
    int preconditionFlow() const { return static_cast<int>(m_form.flow(ItemKind::precondition)); }
    int actionFlow() const { return static_cast<int>(m_form.flow(ItemKind::action)); }
    int preconditionCount() const { return static_cast<int>(m_form.group(ItemKind::precondition).size()); }
    int actionCount() const { return static_cast<int>(m_form.group(ItemKind::action).size()); }
    QString finalKey() const { return m_form.finalDraft().key; }
    QString finalTitle() const { return m_form.finalDraft().title; }
    QString finalContent() const { return m_form.finalDraft().text; }
    attachments::AttachmentList finalAttachments() const;
    bool canSchedule() const { return m_canSchedule; }
    int scheduleCount() const { return static_cast<int>(m_schedules.size()); }
    QString scheduleNotice() const;
    bool recurring() const { return m_recurrence.recurring(); }
    schedules::RecurrenceSectionController *recurrence() { return &m_recurrence; }
    bool membersLoaded() const { return m_members.has_value(); }
    QString assigneeValue() const;
    QString assigneeNames() const;
    bool urgent() const { return m_priority == TaskPriority::urgent; }
    void setUrgent(bool urgent);
    bool dirty() const { return !m_saved && currentState() != m_initialDraft; }
    bool saved() const { return m_saved; }
    int savedVersion() const { return m_saved ? static_cast<int>(m_expectedVersion) : 0; }
    bool busy() const { return m_saved || m_saving.busy(); }
    ActionState *saving() { return &m_saving; }
    ActionState *reloading() { return &m_reloading; }
    AssigneePickerState *assigneePicker() { return &m_picker; }
    DependencySheetState *dependencySheet() { return &m_dependencySheet; }

    const BlueprintEditorForm &form() const { return m_form; }
    BlueprintScheduling scheduling() const;
    const QStringList &assigneeIds() const { return m_assigneeIds; }

    // Kinds: 0 precondition, 1 action. Modes: 0 parallel, 1 sequential, 2 custom.
    Q_INVOKABLE void addDraft(int kind);
    Q_INVOKABLE void removeDraft(const QString &key);
    Q_INVOKABLE void setFlow(int kind, int mode);
    Q_INVOKABLE void setDraftTitle(const QString &key, const QString &text);
    Q_INVOKABLE void setDraftText(const QString &key, const QString &text);
    // What a draft's attachment field reports (in display order).
    Q_INVOKABLE void setDraftAttachmentValues(const QString &key,
                                              const orvane::attachments::AttachmentList &attachments);
    Q_INVOKABLE void setDraftAttachmentsBusy(const QString &key, bool busy);

    // Fill the sheets; they report back through accepted/applied.
    Q_INVOKABLE void openAssigneePicker();
    Q_INVOKABLE void openDependencySheet(const QString &key);

    // False when refused (busy, or a validation note reported).
    Q_INVOKABLE bool save();
    // Editing only: moves the expected version to the service's current one;
    // the drafts stay as they are.
    Q_INVOKABLE bool reloadFresh();

signals:
    // Which blueprint the page edits (it changes when a new one was created).
    void identityChanged();
    // The title, description, drafts' summary and the notes about them.
    void formChanged();
    // The schedule section.
    void scheduleChanged();
    // Unsaved changes, the save's progress and result.
    void statusChanged();
    // Saved, blueprint and schedule: the page closes with the blueprint's id.
    void finished(const QString &blueprintId);

private:
    QCoro::Task<> saveBlueprint(BlueprintEditorForm::Built built);
    // After a version conflict: the expected version becomes the service's
    // current one and the conflict notice says so.
    QCoro::Task<> adoptConflictVersion();
    // Sends the schedule settings when they were touched; a failure says
    // that the blueprint itself is saved.
    QCoro::Task<> saveSchedule(BlueprintView saved);
    QCoro::Task<> loadScheduling();
    QCoro::Task<> fetchFresh();
    // The blueprint's current version from the service.
    QCoro::Task<qint64> fetchCurrentVersion();
    void adoptSchedule(const TaskSchedule &schedule);
    QString currentState() const { return m_form.draftState(scheduling()); }
    void refuse(const QString &message);
    void publish();

    QString m_orvaneId;
    QString m_blueprintId;
    std::optional<BlueprintView> m_blueprint;
    BlueprintEditorForm m_form;
    qint64 m_expectedVersion = 1;
    QString m_initialDraft;
    QString m_titleError;
    QString m_conflictNotice;
    bool m_saved = false;
    // Per draft key: the attachment values its field last reported.
    draft_edit::AttachmentValues m_attachmentValues;

    bool m_canSchedule = false;
    std::optional<QList<OrvaneMember>> m_members;
    QList<TaskSchedule> m_schedules;
    QStringList m_assigneeIds;
    TaskPriority m_priority = TaskPriority::normal;
    schedules::RecurrenceSectionController m_recurrence;
    // The schedule settings as loaded (or last saved): the section counts as
    // touched only when they differ.
    BlueprintScheduling m_loadedScheduling;

    DraftRowModel<BlueprintDraft, &BlueprintDraft::text> m_preconditionRows;
    DraftRowModel<BlueprintDraft, &BlueprintDraft::text> m_actionRows;
    ActionState m_saving;
    // Create keys, kept across failed attempts of the same content.
    FormRequestKey m_createKey;
    FormRequestKey m_scheduleKey;
    ActionState m_reloading;
    AssigneePickerState m_picker;
    DependencySheetState m_dependencySheet;
    quint64 m_revision = 0;

    // What QML was last told, per concern: publish() emits a concern's
    // signal only when one of its values changed.
    struct Shown {
        QVariantList identity;
        QVariantList form;
        QVariantList schedule;
        QVariantList status;
    };
    Shown m_shown;
};

// Keys of editor forms: "<space id>|<blueprint id or empty>|<a new form id>".
class BlueprintEditorForms : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE QString newFormKey(const QString &orvaneId, const QString &blueprintId) const;
};

inline const AsyncNotifierFamily<BlueprintEditorController, QString> blueprintEditorProvider{"blueprintEditor",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlueprintEditorHandle, orvane::blueprints::BlueprintEditorController, blueprintEditorProvider)

void registerBlueprintEditorProviders(ProviderRegistry &registry);

} // namespace orvane::blueprints
