#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_value.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/api/assignee_picker.h"
#include "features/tasks/api/blueprint_models.h"
#include "features/tasks/api/draft_edit.h"
#include "features/tasks/api/draft_form.h"
#include "features/tasks/api/draft_row_model.h"
#include "features/tasks/api/form_request_key.h"
#include "features/tasks/api/recurrence_section_controller.h"
#include "features/tasks/api/schedule_models.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/application/create/blueprint_picker.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// The form of one create-task page, keyed "<space id>|<form id>"; an empty
// space id is a task sent directly to friends. Holds the form, the members that
// can be assigned, the two sheets' working state and the publish action.
// In a space where the user is an owner or admin the form can instead
// compose a schedule (the recurrence section it owns), and it edits an
// existing schedule when opened with one.
// One idempotency key serves every attempt of the same form content until
// one succeeds, so a retry after a lost answer cannot publish the task (or
// create the schedule) twice; an edit starts a new key.
class CreateTaskController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CreateTaskHandle")
    Q_PROPERTY(bool isDirect READ isDirect NOTIFY modeChanged FINAL)
    // Where the drafts' attachments go: the space; empty for a task to friends.
    Q_PROPERTY(QString attachmentScope READ attachmentScope NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged FINAL)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged FINAL)
    Q_PROPERTY(QString titleError READ titleError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool urgent READ urgent WRITE setUrgent NOTIFY formChanged FINAL)
    Q_PROPERTY(bool privateTask READ privateTask WRITE setPrivateTask NOTIFY formChanged FINAL)
    Q_PROPERTY(bool allowOthersEdit READ allowOthersEdit WRITE setAllowOthersEdit NOTIFY formChanged FINAL)
    Q_PROPERTY(bool membersLoading READ membersLoading NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString membersError READ membersError NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString assigneeValue READ assigneeValue NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString assigneeNames READ assigneeNames NOTIFY membersChanged FINAL)
    Q_PROPERTY(bool hasBlueprint READ hasBlueprint NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString blueprintValue READ blueprintValue NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString blueprintHeading READ blueprintHeading NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString blueprintVersionLabel READ blueprintVersionLabel NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *blueprintRows READ blueprintRows CONSTANT FINAL)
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
    Q_PROPERTY(bool dirty READ dirty NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool submitted READ submitted NOTIFY statusChanged FINAL)
    Q_PROPERTY(orvane::ActionState *submitting READ submitting CONSTANT FINAL)
    Q_PROPERTY(orvane::AssigneePickerState *assigneePicker READ assigneePicker CONSTANT FINAL)
    // The "套用蓝图" sheet's listing.
    Q_PROPERTY(orvane::BlueprintPicker *blueprintPicker READ blueprintPicker CONSTANT FINAL)
    Q_PROPERTY(orvane::DependencySheetState *dependencySheet READ dependencySheet CONSTANT FINAL)
    // Schedule mode: the section's state, whether it is shown, and the
    // labels that follow the mode.
    Q_PROPERTY(orvane::schedules::RecurrenceSectionController *recurrence READ recurrence CONSTANT FINAL)
    Q_PROPERTY(bool canSchedule READ canSchedule NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool recurrenceShown READ recurrenceShown NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool recurring READ recurring NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool editingSchedule READ editingSchedule NOTIFY modeChanged FINAL)
    Q_PROPERTY(bool privateShown READ privateShown NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString submitBusyLabel READ submitBusyLabel NOTIFY modeChanged FINAL)
    // The schedule named by openSchedule is being fetched.
    Q_PROPERTY(bool scheduleLoading READ scheduleLoading NOTIFY statusChanged FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)
    // Choosing a blueprint would replace a typed title or description.
    Q_PROPERTY(bool blueprintWouldOverwrite READ blueprintWouldOverwrite NOTIFY formChanged FINAL)

public:
    CreateTaskController();

    QCoro::Task<quint64> build(Ref ref, QString formKey) override;

    bool isDirect() const { return m_orvaneId.isEmpty(); }
    QString attachmentScope() const { return m_orvaneId; }
    QString pageTitle() const;
    QString title() const { return m_form.title; }
    void setTitle(const QString &title);
    QString description() const { return m_form.description; }
    void setDescription(const QString &description);
    QString titleError() const { return m_titleError; }
    bool urgent() const { return m_form.priority == TaskPriority::urgent; }
    void setUrgent(bool urgent);
    bool privateTask() const { return m_form.privateTask; }
    void setPrivateTask(bool on);
    bool allowOthersEdit() const { return m_form.allowOthersEdit; }
    void setAllowOthersEdit(bool on);
    bool membersLoading() const { return m_membersLoading; }
    QString membersError() const { return m_membersError; }
    QString assigneeValue() const;
    QString assigneeNames() const;
    bool hasBlueprint() const { return m_form.blueprint.has_value(); }
    QString blueprintValue() const { return m_form.blueprint ? m_form.blueprint->title : QStringLiteral("不使用"); }
    QString blueprintHeading() const;
    QString blueprintVersionLabel() const;
    ListModelBase *blueprintRows() { return &m_blueprintRows; }
    ListModelBase *preconditions() { return &m_preconditionRows; }
    ListModelBase *actions() { return &m_actionRows; }
    int preconditionFlow() const { return static_cast<int>(m_form.flow(ItemKind::precondition)); }
    int actionFlow() const { return static_cast<int>(m_form.flow(ItemKind::action)); }
    int preconditionCount() const { return static_cast<int>(m_form.group(ItemKind::precondition).size()); }
    int actionCount() const { return static_cast<int>(m_form.group(ItemKind::action).size()); }
    QString finalKey() const { return m_form.finalDraft().key; }
    QString finalTitle() const { return m_form.finalDraft().title; }
    QString finalContent() const { return m_form.finalDraft().content; }
    // The final draft's uploaded attachments, as the attachment field takes them.
    attachments::AttachmentList finalAttachments() const { return m_attachmentValues.value(finalKey()); }
    // The guard asks before leaving while this holds.
    bool dirty() const { return !m_submitted && fingerprint() != m_initialFingerprint; }
    // The form's fingerprint with the recurrence rule in it.
    QString fingerprint() const;
    bool submitted() const { return m_submitted; }
    ActionState *submitting() { return &m_submitting; }
    AssigneePickerState *assigneePicker() { return &m_picker; }
    BlueprintPicker *blueprintPicker() { return &m_blueprintPicker; }
    DependencySheetState *dependencySheet() { return &m_dependencySheet; }
    schedules::RecurrenceSectionController *recurrence() { return &m_recurrence; }
    // An owner or admin of the space (known once the space's detail arrived).
    bool canSchedule() const;
    bool recurrenceShown() const { return !isDirect() && (canSchedule() || editingSchedule()); }
    bool recurring() const { return !isDirect() && m_recurrence.recurring(); }
    bool editingSchedule() const { return m_schedule.has_value(); }
    bool privateShown() const { return !isDirect() && !recurring(); }
    QString submitLabel() const;
    QString submitBusyLabel() const { return recurring() ? QStringLiteral("保存中…") : QStringLiteral("发布中…"); }
    bool scheduleLoading() const { return m_scheduleLoading; }
    ActionState *deleting() { return &m_deleting; }
    bool blueprintWouldOverwrite() const
    {
        return !m_form.title.trimmed().isEmpty() || !m_form.description.trimmed().isEmpty();
    }
    const std::optional<TaskSchedule> &schedule() const { return m_schedule; }

    const TaskDraftForm &form() const { return m_form; }

    // Ids chosen when the page opens (the friend of a direct task); part of
    // the baseline. Only before the first edit.
    Q_INVOKABLE void preselect(const QVariant &userIds);
    // After published: the published task's order ticket is sent through the
    // machine over the window of `context`, then publishFinished.
    Q_INVOKABLE void playSendMoment(QQuickItem *context);
    // Kinds: 0 precondition, 1 action. Modes: 0 parallel, 1 sequential, 2 custom.
    Q_INVOKABLE void addDraft(int kind);
    Q_INVOKABLE void removeDraft(const QString &key);
    Q_INVOKABLE void setFlow(int kind, int mode);
    Q_INVOKABLE void setDraftTitle(const QString &key, const QString &text);
    Q_INVOKABLE void setDraftContent(const QString &key, const QString &text);
    // What the draft's attachment field reports.
    Q_INVOKABLE void setDraftAttachments(const QString &key, const QStringList &attachmentIds);
    Q_INVOKABLE void setDraftUploading(const QString &key, bool uploading);
    // The field's report as it gives it (in display order): the draft keeps
    // the ids it sends and the attachments a new field starts from.
    Q_INVOKABLE void setDraftAttachmentValues(const QString &key,
                                              const orvane::attachments::AttachmentList &attachments);

    // Fill the sheets; they report back through accepted/applied.
    Q_INVOKABLE void openAssigneePicker();
    Q_INVOKABLE void openDependencySheet(const QString &key);
    Q_INVOKABLE void retryMembers();

    // Publishes from a blueprint: {id, title, description, currentVersion,
    // items: [{kind: "PRECONDITION"|"ACTION"|"FINAL_CONFIRMATION", title, text}]}.
    // Assignees, urgency and the switches carry over.
    Q_INVOKABLE void useBlueprint(const QVariantMap &blueprint);
    void useBlueprint(DraftBlueprint blueprint);
    // The blueprint the picker chose, fetched in full.
    void useBlueprint(const BlueprintView &blueprint);
    // The same from its id: fetches it, then adopts it; a failure is shown
    // and the page stays as it was.
    Q_INVOKABLE void pickBlueprint(const QString &blueprintId);

    // Opening modes, before the first edit; what they fill is the baseline.
    // "schedule-create": a new schedule, optionally with a rule to start from.
    Q_INVOKABLE void startRecurring();
    void startRecurring(std::optional<ScheduleRule> initialRule);
    // "schedule-edit": the schedule and, for a blueprint-based one whose
    // blueprint still exists, that blueprint.
    void editSchedule(TaskSchedule schedule, std::optional<BlueprintView> blueprint);
    // The same from ids (what the schedule list hands over): fetches the
    // schedule and its blueprint (a deleted blueprint goes on without it).
    Q_INVOKABLE void openSchedule(const QString &scheduleId, const QString &blueprintId);
    // The delete dialog's answer: "删除" (true) deletes, "保留" sends nothing.
    Q_INVOKABLE void answerDeleteSchedule(bool confirmed);

    // False when refused (busy, or a validation note reported).
    Q_INVOKABLE bool submit();

signals:
    // One signal per concern, emitted only when one of its values changed.
    void modeChanged();
    void formChanged();
    void membersChanged();
    void blueprintChanged();
    void statusChanged();
    // The task is out: the page plays the send moment (playSendMoment).
    void published(const QString &taskId);
    // The send moment ended (whatever it gave): the page closes with the task's id.
    void publishFinished(const QString &taskId);
    // Title and description were replaced (a blueprint was chosen).
    void fieldsReset();
    // The schedule was saved or deleted; the page closes without a result.
    void scheduleSaved();
    void scheduleDeleted();

private:
    struct PreviewRow {
        QString rowId;
        bool header = false;
        QString title;
        QString text;
        int count = 0;
    };
    QCoro::Task<> publishTask(QString title, QList<TaskItemDraft> items);
    QCoro::Task<> runSendMoment(QPointer<QQuickItem> context);
    QCoro::Task<> saveSchedule(QString title, QList<TaskItemDraft> items);
    QCoro::Task<> deleteSchedule();
    QCoro::Task<> loadSchedule(QString scheduleId, QString blueprintId);
    QCoro::Task<> fetchBlueprint(QString blueprintId);
    // Re-seats the section without counting as an edit.
    void setupRecurrence(ScheduleRule rule, bool recurring, bool enabled);
    QString offHint() const;
    void takeBaseline();
    void publish();
    void refuse(const QString &message);

    QString m_orvaneId;
    TaskDraftForm m_form;
    QString m_initialFingerprint;
    bool m_edited = false;
    QString m_titleError;
    // Per draft key: the uploaded attachments its field last reported.
    draft_edit::AttachmentValues m_attachmentValues;
    bool m_submitted = false;
    std::optional<TaskSnapshot> m_published;
    FormRequestKey m_requestKey;
    QList<OrvaneMember> m_members;
    bool m_membersLoading = true;
    QString m_membersError;
    DraftRowModel<ItemDraft, &ItemDraft::content> m_preconditionRows;
    DraftRowModel<ItemDraft, &ItemDraft::content> m_actionRows;
    KeyedListModel<PreviewRow> m_blueprintRows;
    ActionState m_submitting;
    AssigneePickerState m_picker;
    DependencySheetState m_dependencySheet;
    schedules::RecurrenceSectionController m_recurrence;
    std::optional<TaskSchedule> m_schedule;
    std::optional<OrvaneRole> m_role;
    bool m_scheduleLoading = false;
    ActionState m_deleting;
    ActionState m_loadingSchedule;
    ActionState m_pickingBlueprint;
    BlueprintPicker m_blueprintPicker;
    quint64 m_revision = 0;

    // What QML was last told, per concern: publish() emits a concern's
    // signal only when one of its values changed.
    struct Shown {
        QVariantList mode;
        QVariantList form;
        QVariantList members;
        QVariantList blueprint;
        QVariantList status;
    };
    Shown m_shown;
};

// Keys of create forms: "<space id>|<a new form id>".
class CreateTaskForms : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE QString newFormKey(const QString &orvaneId) const;
};

inline const AsyncNotifierFamily<CreateTaskController, QString> createTaskProvider{"createTask", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CreateTaskHandle, orvane::CreateTaskController, createTaskProvider)

void registerCreateTaskProviders(ProviderRegistry &registry);

} // namespace orvane
