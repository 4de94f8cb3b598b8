#pragma once

// The task detail page as QML sees it: one object per page, following the
// detail state of its task (the cached copy first, the fresh load, realtime
// events, confirmations), turning it into the header, the gate path, the three
// item sections, the information rows and the actions; and running those
// actions. The page binds to its properties and calls its invokables; every
// failure ends in the error toast.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider_container.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/data/task_repository.h"
#include "features/tasks/presentation/detail/task_detail_rules.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// One card of an item section.
struct DetailCardRow {
    TaskItemView item;
    QString phase;
    // The item machine's last failure: null, or {code, message}.
    QVariant lastError;
    QString blockedReason;
    QString dependencyNote;
    bool isNext = false;
    bool isFinal = false;
    bool sealed = false;
    bool evidenceShown = false;
    bool evidenceCanAdd = false;
    int stagedCount = 0;
    QString confirmedBy;
    // The space the item's files belong to (empty for a task outside a space).
    QString scope;
    // The strip of the item content's files (shown only with a scope and ids).
    bool stripShown = false;
    QVariantList stripAttachments;
    QVariantList stripPurged;
    int stripExpired = 0;
    // The evidence panel's inputs: [{displayName, attachmentIds}], the
    // attachments those confirmations name, and the staged ones (as values).
    QVariantList evidenceConfirmations;
    QVariantList evidenceAttachments;
    QVariantList staged;
};

// A TaskItemView as a map of its fields, what the item card reads.
QVariantMap taskItemMap(const TaskItemView &item);

// The outcome of one audit export, for the result dialog.
struct AuditExportOutcome {
    AuditExportResult result;
    QString title;
    QString subtitle;
};

class TaskDetailPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged FINAL)
    Q_PROPERTY(QString myUserId READ userId NOTIFY changed FINAL)
    // The signed-in user's name for the item cards ("我" when none is given).
    Q_PROPERTY(QString myDisplayName READ myDisplayName WRITE setMyDisplayName NOTIFY changed FINAL)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY changed FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY changed FINAL)
    Q_PROPERTY(QString softBanner READ softBanner NOTIFY changed FINAL)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY changed FINAL)
    Q_PROPERTY(QString cancelledText READ cancelledText NOTIFY changed FINAL)
    Q_PROPERTY(bool completed READ completed NOTIFY changed FINAL)
    Q_PROPERTY(QString completedText READ completedText NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed FINAL)
    Q_PROPERTY(QString statusRole READ statusRole NOTIFY changed FINAL)
    Q_PROPERTY(bool urgent READ urgent NOTIFY changed FINAL)
    Q_PROPERTY(bool fromBlueprint READ fromBlueprint NOTIFY changed FINAL)
    Q_PROPERTY(QStringList assigneeNames READ assigneeNames NOTIFY changed FINAL)
    Q_PROPERTY(QString assigneeLine READ assigneeLine NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList stations READ stations NOTIFY changed FINAL)
    Q_PROPERTY(bool hasPreconditions READ hasPreconditions NOTIFY changed FINAL)
    Q_PROPERTY(bool hasFinal READ hasFinal NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap preconditionHeader READ preconditionHeader NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap actionHeader READ actionHeader NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap finalHeader READ finalHeader NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *preconditionCards READ preconditionCards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *actionCards READ actionCards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *finalCards READ finalCards CONSTANT FINAL)
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed FINAL)
    Q_PROPERTY(bool online READ online NOTIFY changed FINAL)
    Q_PROPERTY(bool canShare READ canShare NOTIFY changed FINAL)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed FINAL)
    Q_PROPERTY(bool showActions READ showActions NOTIFY changed FINAL)
    Q_PROPERTY(bool showExport READ showExport NOTIFY changed FINAL)
    Q_PROPERTY(bool showClearUrgent READ showClearUrgent NOTIFY changed FINAL)
    Q_PROPERTY(bool showVoid READ showVoid NOTIFY changed FINAL)
    Q_PROPERTY(bool showDelete READ showDelete NOTIFY changed FINAL)
    Q_PROPERTY(bool exporting READ exporting NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ActionState *clearingUrgent READ clearingUrgent CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *voiding READ voiding CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    explicit TaskDetailPageModel(QObject *parent = nullptr);
    ~TaskDetailPageModel() override;

    // Tests: the container to use instead of the engine's, then the task.
    void attach(ProviderContainer *container);

    void classBegin() override {}
    void componentComplete() override;

    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);

    bool hasSnapshot() const { return m_state.snapshot.has_value(); }
    bool loading() const;
    bool failed() const { return !m_state.snapshot && m_state.snapshotError != nullptr; }
    QString errorMessage() const;
    QString errorDetail() const;
    QString softBanner() const;
    bool cancelled() const { return m_state.snapshot && m_state.snapshot->isCancelled(); }
    QString cancelledText() const;
    bool completed() const;
    QString completedText() const;
    QString title() const { return m_state.snapshot ? m_state.snapshot->title : QString(); }
    QString description() const;
    QString statusText() const;
    QString statusRole() const;
    bool urgent() const;
    bool fromBlueprint() const { return m_state.snapshot && m_state.snapshot->sourceBlueprint.has_value(); }
    QStringList assigneeNames() const;
    QString assigneeLine() const { return assigneeNames().join(QStringLiteral("、")); }
    QVariantList stations() const;
    bool hasPreconditions() const;
    bool hasFinal() const;
    QVariantMap preconditionHeader() const;
    QVariantMap actionHeader() const;
    QVariantMap finalHeader() const;
    ListModelBase *preconditionCards() { return &m_preconditionCards; }
    ListModelBase *actionCards() { return &m_actionCards; }
    ListModelBase *finalCards() { return &m_finalCards; }
    QVariantList infoRows() const;
    bool online() const { return m_online; }
    bool canShare() const;
    bool canEdit() const;
    bool showActions() const { return flags().any(); }
    bool showExport() const { return flags().manager; }
    bool showClearUrgent() const { return flags().clearUrgent; }
    bool showVoid() const { return flags().creator; }
    bool showDelete() const { return flags().deletable; }
    bool exporting() const { return m_exporting; }
    ActionState *clearingUrgent() { return &m_clearingUrgent; }
    ActionState *voiding() { return &m_voiding; }
    ActionState *deleting() { return &m_deleting; }

    // The detail state shown now (tests).
    const TaskDetailState &state() const { return m_state; }
    TaskDetailController *controller() const;

    // The item card's calls.
    Q_INVOKABLE void pressStart(const QString &itemId);
    Q_INVOKABLE void pressCancel(const QString &itemId);
    Q_INVOKABLE void submit(const QString &itemId);
    // Ends in revokeFinished(itemId, error); error is null on success, else
    // {code, message} (what the item card's revoke promise rejects with).
    Q_INVOKABLE void revoke(const QString &itemId);
    // The evidence panel's new staged list (attachment values); an empty list clears it.
    Q_INVOKABLE void setEvidence(const QString &itemId, const QVariantList &attachments);
    // Why the item cannot be confirmed, through the error toast.
    Q_INVOKABLE void blockedTap(const QString &itemId);
    Q_INVOKABLE QString blockedReasonOf(const QString &itemId) const;

    // Reloads: loud (skeleton), silent (the banner's 重试), anew (the error view).
    Q_INVOKABLE void reload();
    Q_INVOKABLE void refreshSilently();
    Q_INVOKABLE void loadAnew();

    // The actions section, after its dialogs.
    Q_INVOKABLE bool clearUrgent();
    Q_INVOKABLE bool voidTask(const QString &reason);
    Q_INVOKABLE bool deleteTask();
    Q_INVOKABLE bool exportAudit();
    // The result dialog closed: the export row can be tapped again.
    Q_INVOKABLE void auditDialogClosed();
    Q_INVOKABLE void copyPath(const QString &path);
    Q_INVOKABLE void revealPath(const QString &path);

    // The space name the share sheet is given: the listed space's, else "岚驿".
    Q_INVOKABLE QString shareSpaceName() const;
    Q_INVOKABLE void share();
    // The completion moment's scene: "finished", "skipped" or "notPlayed"
    // (the page then fires its confetti).
    Q_INVOKABLE QString playCompletionMoment() const;
    // The space the receipt wallet opens for after a finished moment ("" for none).
    Q_INVOKABLE QString walletSpaceId() const;

    // For the sign-in-free tests: the user the flags are computed for.
    QString userId() const { return m_userId; }
    QString myDisplayName() const { return m_displayName; }
    void setMyDisplayName(const QString &name)
    {
        m_displayName = name.isEmpty() ? QStringLiteral("我") : name;
        emit changed();
    }

signals:
    void taskIdChanged();
    void changed();
    // A live transition to completed was seen (once per transition).
    void completionMoment();
    void revokeFinished(const QString &itemId, const QVariant &error);
    // The export is saved: the page shows the result dialog.
    void auditExported(const QString &path, qint64 byteCount, bool fallback, const QString &title,
                       const QString &subtitle);
    // The task was deleted: the page closes.
    void closeRequested();
    // Opens the share sheet (taskId, space id, space name).
    void shareRequested(const QString &taskId, const QString &orvaneId, const QString &spaceName);

private:
    void follow();
    void onDetailChanged();
    void rebuildRows();
    void readEnvironment();
    detailpage::ActionFlags flags() const;
    QCoro::Task<> runClearUrgent();
    QCoro::Task<> runVoid(QString reason);
    QCoro::Task<> runDelete();
    QCoro::Task<> runExport();
    QCoro::Task<> runRevoke(QString itemId);
    QCoro::Task<> runSubmit(QString itemId);
    QCoro::Task<> runReload(int how);
    QCoro::Task<> runReveal(QString path);
    std::shared_ptr<TaskRepository> repository() const;

    ProviderContainer *m_container = nullptr;
    bool m_complete = false;
    QString m_taskId;
    QString m_userId;
    QString m_displayName = QStringLiteral("我");
    bool m_online = true;
    QString m_realtimeLabel;
    bool m_realtimeConnected = false;
    TaskDetailState m_state;
    bool m_haveState = false;
    bool m_exporting = false;
    Subscription m_detail;
    std::vector<Subscription> m_environment;
    QPointer<TaskDetailController> m_controller;
    QMetaObject::Connection m_controllerChanged;
    KeyedListModel<DetailCardRow> m_preconditionCards;
    KeyedListModel<DetailCardRow> m_actionCards;
    KeyedListModel<DetailCardRow> m_finalCards;
    ActionState m_clearingUrgent;
    ActionState m_voiding;
    ActionState m_deleting;
};

} // namespace orvane
