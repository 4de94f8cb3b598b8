#pragma once

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_value.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/api/assignee_picker.h"
#include "features/tasks/api/draft_form.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_repository.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// What the content editor closes with: the title, the text and the ids of
// the attachments, as given.
class TaskContentAnswer {
    Q_GADGET
    QML_VALUE_TYPE(taskContentAnswer)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(QStringList attachmentIds MEMBER attachmentIds FINAL)
public:
    QString title, text;
    QStringList attachmentIds;
    bool operator==(const TaskContentAnswer &) const = default;
};

// The edit page of one published task, keyed by the task's id. The header
// (title, description, assignees) is edited here and saved with one request
// carrying the task version it was based on; every item operation is sent at
// once, one at a time, and its answer replaces the page's task. Typed header
// text survives every reload.
class TaskEditController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskEditHandle")
    Q_PROPERTY(bool ready READ ready NOTIFY taskChanged FINAL)
    Q_PROPERTY(QString taskId READ taskId NOTIFY taskChanged FINAL)
    Q_PROPERTY(QString serverTitle READ serverTitle NOTIFY taskChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString attachmentScope READ attachmentScope NOTIFY taskChanged FINAL)
    Q_PROPERTY(bool canEditTasks READ canEditTasks NOTIFY taskChanged FINAL)
    Q_PROPERTY(bool canEditItems READ canEditItems NOTIFY taskChanged FINAL)
    Q_PROPERTY(bool canChangeAssignees READ canChangeAssignees NOTIFY taskChanged FINAL)
    Q_PROPERTY(bool headerDirty READ headerDirty NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString conflictNotice READ conflictNotice NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString frozenNotice READ frozenNotice NOTIFY taskChanged FINAL)
    Q_PROPERTY(bool membersLoading READ membersLoading NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString membersError READ membersError NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString assigneeSubtitle READ assigneeSubtitle NOTIFY membersChanged FINAL)
    Q_PROPERTY(QString assigneeValue READ assigneeValue NOTIFY membersChanged FINAL)
    Q_PROPERTY(bool urgent READ urgent NOTIFY taskChanged FINAL)
    Q_PROPERTY(QString priorityLabel READ priorityLabel NOTIFY taskChanged FINAL)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY taskChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *preconditions READ preconditions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *actions READ actions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *finalItems READ finalItems CONSTANT FINAL)
    // A kind's flow selector shows with two items or more; modes 0 parallel, 1 sequential, 2 custom.
    Q_PROPERTY(bool preconditionHasFlow READ preconditionHasFlow NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool actionHasFlow READ actionHasFlow NOTIFY itemsChanged FINAL)
    Q_PROPERTY(int preconditionFlow READ preconditionFlow NOTIFY itemsChanged FINAL)
    Q_PROPERTY(int actionFlow READ actionFlow NOTIFY itemsChanged FINAL)
    Q_PROPERTY(int preconditionCount READ preconditionCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(int actionCount READ actionCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool hasFinal READ hasFinal NOTIFY itemsChanged FINAL)
    Q_PROPERTY(orvane::ActionState *running READ running CONSTANT FINAL)
    Q_PROPERTY(orvane::AssigneePickerState *assigneePicker READ assigneePicker CONSTANT FINAL)
    Q_PROPERTY(orvane::DependencySheetState *dependencySheet READ dependencySheet CONSTANT FINAL)

public:
    TaskEditController();

    QCoro::Task<quint64> build(Ref ref, QString taskId) override;

    bool ready() const { return m_snapshot.has_value(); }
    QString taskId() const { return m_taskId; }
    QString serverTitle() const { return m_snapshot ? m_snapshot->title : QString(); }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QString attachmentScope() const;
    bool canEditTasks() const;
    bool canEditItems() const { return m_snapshot && m_snapshot->capabilities.canEditTask; }
    bool canChangeAssignees() const { return m_snapshot && m_snapshot->capabilities.canChangeAssignees; }
    bool headerDirty() const;
    bool busy() const { return m_busy; }
    QString busyLabel() const { return m_busyLabel; }
    QString conflictNotice() const { return m_conflictNotice; }
    QString frozenNotice() const;
    bool membersLoading() const { return m_membersLoading; }
    QString membersError() const { return m_membersError; }
    QString assigneeSubtitle() const;
    QString assigneeValue() const;
    bool urgent() const { return m_snapshot && m_snapshot->priority == TaskPriority::urgent; }
    QString priorityLabel() const;
    QString sourceLabel() const;
    ListModelBase *preconditions() { return &m_preconditionRows; }
    ListModelBase *actions() { return &m_actionRows; }
    ListModelBase *finalItems() { return &m_finalRows; }
    bool preconditionHasFlow() const { return hasFlow(ItemKind::precondition); }
    bool actionHasFlow() const { return hasFlow(ItemKind::action); }
    int preconditionFlow() const { return static_cast<int>(flowOf(ItemKind::precondition)); }
    int actionFlow() const { return static_cast<int>(flowOf(ItemKind::action)); }
    int preconditionCount() const { return static_cast<int>(group(ItemKind::precondition).size()); }
    int actionCount() const { return static_cast<int>(group(ItemKind::action).size()); }
    bool hasFinal() const;
    ActionState *running() { return &m_running; }
    AssigneePickerState *assigneePicker() { return &m_picker; }
    DependencySheetState *dependencySheet() { return &m_dependencySheet; }

    const std::optional<TaskSnapshot> &snapshot() const { return m_snapshot; }
    QStringList assigneeIds() const { return m_assigneeIds; }
    ItemFlowMode flowOf(ItemKind kind) const;

    // Saves the header. False when refused (busy, nothing to save, a bad title).
    Q_INVOKABLE bool saveHeader();
    Q_INVOKABLE void retryMembers();
    Q_INVOKABLE void openAssigneePicker();
    Q_INVOKABLE void openDependencySheet(const QString &itemId);

    // The content editor's check: the error text to show, empty when the content can be saved.
    Q_INVOKABLE QString contentError(const QString &text, bool attachmentsBusy) const;
    // What the content editor of an item starts from: {dialogTitle, note, title, text, attachments}.
    Q_INVOKABLE QVariantMap contentEditorFor(const QString &itemId) const;
    // The content editor's answer.
    Q_INVOKABLE orvane::TaskContentAnswer contentAnswer(const QString &title, const QString &text,
                                                        const QStringList &attachmentIds) const
    {
        return {title, text, attachmentIds};
    }
    // The ids of the attachments an attachment field reports.
    Q_INVOKABLE QStringList attachmentIdsOf(const orvane::attachments::AttachmentList &attachments) const;
    // What the delete dialog asks about: "确定删除「…」？".
    Q_INVOKABLE QString deleteQuestion(const QString &itemId) const;

    // Item operations; each is refused (false) while another runs. Kinds: 0
    // precondition, 1 action.
    Q_INVOKABLE bool addItem(int kind, const QString &title, const QString &text, const QStringList &attachmentIds);
    // An unchanged content sends nothing (a new version would void every confirmation).
    Q_INVOKABLE bool editItem(const QString &itemId, const QString &title, const QString &text,
                              const QStringList &attachmentIds);
    Q_INVOKABLE bool deleteItem(const QString &itemId);
    Q_INVOKABLE bool moveItem(const QString &itemId, int delta);
    Q_INVOKABLE bool setFlow(int kind, int mode);
    bool setDependencies(const QString &itemId, const QStringList &picked);

signals:
    // One signal per concern, emitted only when one of its values changed.
    void taskChanged();
    void headerChanged();
    void membersChanged();
    void itemsChanged();
    void statusChanged();
    // The fields were replaced by the saved header.
    void fieldsReset();

private:
    struct TileRow {
        QString itemId;
        int kind = 0;
        QString itemTitle;
        QString itemText;
        qint64 version = 0;
        bool edited = false;
        int confirmCount = 0;
        QString confirmers;
        bool isFinal = false;
        bool deletable = true;
        bool hasDelete = false;
        bool hasMoveUp = false;
        bool hasMoveDown = false;
        DraftStepTag tag;
        bool tagAdjustable = false;
        attachments::AttachmentList attachments;
    };
    enum class OpKind { add, edit, remove, move, dependencies, flow };
    struct Operation {
        OpKind kind = OpKind::add;
        QString itemId;
        ItemKind itemKind = ItemKind::action;
        TaskContent content;
        qint64 expectedVersion = 0;
        QStringList ids;
        ItemFlowMode mode = ItemFlowMode::parallel;
        bool wasSequential = false;
    };

    static std::vector<KeyedListModel<TileRow>::Role> tileRoles();
    QList<TaskItemView> group(ItemKind kind) const;
    bool hasFlow(ItemKind kind) const;
    ItemFlowMode flowOfItems(const QList<TaskItemView> &items) const;
    std::optional<TaskItemView> item(const QString &itemId) const;
    bool perform(const QString &label, Operation op);
    QCoro::Task<> performBody(QString label, Operation op);
    QCoro::Task<TaskSnapshot> runOperation(std::shared_ptr<TaskRepository> repository, Operation op);
    QCoro::Task<TaskSnapshot> applyEdges(std::shared_ptr<TaskRepository> repository, TaskSnapshot snapshot,
                                         QStringList ids, ItemFlowMode mode);
    QCoro::Task<> saveHeaderBody(TaskRepository::TaskChange change);
    QCoro::Task<> reloadSnapshot();
    void adopt(TaskSnapshot snapshot);
    void invalidateDerived();
    void reportFailure(const QString &logMessage, const ApiException &error);
    void refuse(const QString &message);
    void publish();

    QString m_taskId;
    std::optional<TaskSnapshot> m_snapshot;
    QString m_title;
    QString m_description;
    QStringList m_assigneeIds;
    QList<OrvaneMember> m_members;
    bool m_membersLoading = true;
    QString m_membersError;
    bool m_busy = false;
    QString m_busyLabel;
    QSet<int> m_customFlowKinds; // ItemKind values
    QString m_conflictNotice;
    // The last task a running chain of requests got back: what the service holds after a failure midway.
    std::optional<TaskSnapshot> m_chainAnswer;
    KeyedListModel<TileRow> m_preconditionRows;
    KeyedListModel<TileRow> m_actionRows;
    KeyedListModel<TileRow> m_finalRows;
    ActionState m_running;
    AssigneePickerState m_picker;
    DependencySheetState m_dependencySheet;
    quint64 m_revision = 0;

    // What QML was last told, per concern: publish() emits a concern's
    // signal only when one of its values changed.
    struct Shown {
        QVariantList task;
        QVariantList header;
        QVariantList members;
        QVariantList items;
        QVariantList status;
    };
    Shown m_shown;
};

inline const AsyncNotifierFamily<TaskEditController, QString> taskEditProvider{"taskEdit", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskEditHandle, orvane::TaskEditController, taskEditProvider)

void registerTaskEditProviders(ProviderRegistry &registry);

} // namespace orvane
