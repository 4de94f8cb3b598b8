#pragma once

// One open task kept current: the cached snapshot at once, a background load,
// realtime events applied in sequence (a gap or an event that cannot be
// applied loads the task again), one confirm machine per item, the evidence
// staged per item, and the item and task actions of the detail page.
//
// Loads are single-flight. A loaded snapshot never replaces one that already
// includes later events (a load that left before an event arrived), so what
// the user saw never goes backwards.
//
// It is also what the detail page shows and does: the header, the gate path,
// the three item sections (one item card controller per item), the
// information rows and the actions, each group of properties with a signal of
// its own that fires only when one of its values changed.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/application/confirm_item_machine.h"
#include "features/tasks/application/task_detail_rows.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>
#include <optional>

namespace orvane {
class TaskRepository;
class TaskItemCardController;
} // namespace orvane

namespace orvane::tasks {

struct TaskDetailState {
    // The task; none while the first load runs, after a failed first load or
    // during reload. snapshotLoading / snapshotError tell which.
    std::optional<TaskSnapshot> snapshot;
    bool snapshotLoading = false;
    std::exception_ptr snapshotError;
    bool fromCache = false;
    // One machine per item of the snapshot, in item order; the same objects
    // from state to state.
    QList<std::shared_ptr<ConfirmItemMachine>> machines;
    QHash<QString, QList<AttachmentMeta>> evidence;
    bool syncing = false;
    std::exception_ptr remoteError;
    quint64 revision = 0; // every published state is a change

    std::shared_ptr<ConfirmItemMachine> machineFor(const QString &itemId) const;
    QList<AttachmentMeta> evidenceFor(const QString &itemId) const { return evidence.value(itemId); }

    friend bool operator==(const TaskDetailState &a, const TaskDetailState &b) { return a.revision == b.revision; }
};

// The staged evidence that outlives a new snapshot: the lists of items that
// are still in it and not yet confirmed by me.
QHash<QString, QList<AttachmentMeta>> keptEvidence(const QHash<QString, QList<AttachmentMeta>> &staged,
                                                   const TaskSnapshot &snapshot);

// The rows of the item list a page shows.
struct TaskItemRow {
    TaskItemView item;
    ConfirmPhase phase = ConfirmPhase::idle;
};

// One card of an item section of the detail page.
struct DetailCardRow {
    TaskItemView item;
    // The item's card state, kept by the controller for as long as the item is in the task.
    QPointer<TaskItemCardController> card;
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
    attachments::AttachmentList stripAttachments;
    QVariantList stripPurged;
    int stripExpired = 0;
    // The evidence panel's inputs: [{displayName, attachmentIds}], the
    // attachments those confirmations name, and the staged ones.
    QVariantList evidenceConfirmations;
    attachments::AttachmentList evidenceAttachments;
    attachments::AttachmentList staged;
};

class TaskDetailController : public ORVANE_ASYNC_NOTIFIER(TaskDetailState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskDetailHandle")
    Q_PROPERTY(QString taskId READ taskId CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *items READ items CONSTANT FINAL)
    // The load: nothing yet, the first load failed, a refresh failed.
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool awaitingTask READ awaitingTask NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString softBanner READ softBanner NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool syncing READ syncing NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString remoteError READ remoteError NOTIFY loadChanged FINAL)
    // What the task says.
    Q_PROPERTY(QString title READ title NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString cancelledText READ cancelledText NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool completed READ completed NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString completedText READ completedText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::tasks::TaskDetailController::StatusRole statusRole READ statusRole NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool urgent READ urgent NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool fromBlueprint READ fromBlueprint NOTIFY contentChanged FINAL)
    Q_PROPERTY(QStringList assigneeNames READ assigneeNames NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString assigneeLine READ assigneeLine NOTIFY contentChanged FINAL)
    // The gate path's three stations (detailStation values).
    Q_PROPERTY(QVariantList stations READ stations NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasPreconditions READ hasPreconditions NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasFinal READ hasFinal NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::DetailSectionHeader preconditionHeader READ preconditionHeader NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::DetailSectionHeader actionHeader READ actionHeader NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::DetailSectionHeader finalHeader READ finalHeader NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool canShare READ canShare NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *preconditionCards READ preconditionCards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *actionCards READ actionCards CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *finalCards READ finalCards CONSTANT FINAL)
    // The information rows (detailInfoRow values; the last one is the realtime connection's state).
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY infoChanged FINAL)
    // Who may do what, and whether the client is online.
    Q_PROPERTY(QString myUserId READ myUserId NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool showActions READ showActions NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool showExport READ showExport NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool showClearUrgent READ showClearUrgent NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool showVoid READ showVoid NOTIFY permissionsChanged FINAL)
    Q_PROPERTY(bool showDelete READ showDelete NOTIFY permissionsChanged FINAL)
    // The actions in flight.
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged FINAL)
    Q_PROPERTY(orvane::ActionState *clearingUrgent READ clearingUrgent CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *voiding READ voiding CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    // What the completion moment played: the ticket scene to its end, the
    // scene skipped, or nothing (the page then fires its confetti).
    enum class CompletionScene { Finished, Skipped, NotPlayed };
    Q_ENUM(CompletionScene)
    // The tone of an information row's icon (its `tone`).
    enum class InfoTone {
        PlainInfo = int(DetailInfoRow::Tone::plain),
        SuccessInfo = int(DetailInfoRow::Tone::success),
        WarningInfo = int(DetailInfoRow::Tone::warning)
    };
    Q_ENUM(InfoTone)
    // The state of a gate path station (its `state`).
    enum class StationMode {
        DoneStation = int(DetailStation::State::done),
        CurrentStation = int(DetailStation::State::current),
        LockedStation = int(DetailStation::State::locked)
    };
    Q_ENUM(StationMode)
    // The colour of the status tag.
    enum class StatusRole {
        MutedStatus = int(DetailStatusTone::muted),
        SuccessStatus = int(DetailStatusTone::success),
        AccentStatus = int(DetailStatusTone::accent)
    };
    Q_ENUM(StatusRole)

    TaskDetailController();
    ~TaskDetailController() override;

    QCoro::Task<TaskDetailState> build(Ref ref, QString taskId) override;

    QString taskId() const { return m_taskId; }
    bool syncing() const { return current().syncing; }
    bool fromCache() const { return current().fromCache; }
    QString remoteError() const;
    ListModelBase *items() { return &m_items; }

    // The detail state shown now.
    const TaskDetailState &detailState() const { return current(); }
    // The current snapshot: loaded, or the one a loading or failed state keeps.
    std::optional<TaskSnapshot> currentSnapshot() const;

    // The page.
    bool hasSnapshot() const { return current().snapshot.has_value(); }
    // Nothing to show yet and no failure: the first load runs.
    bool awaitingTask() const { return !current().snapshot && !current().snapshotError; }
    bool failed() const { return !current().snapshot && current().snapshotError != nullptr; }
    QString errorMessage() const;
    QString errorDetail() const;
    QString softBanner() const;
    QString title() const;
    QString description() const;
    bool cancelled() const;
    QString cancelledText() const;
    bool completed() const;
    QString completedText() const;
    QString statusText() const;
    StatusRole statusRole() const;
    bool urgent() const;
    bool fromBlueprint() const;
    QStringList assigneeNames() const;
    QString assigneeLine() const { return assigneeNames().join(QStringLiteral("、")); }
    QVariantList stations() const;
    bool hasPreconditions() const;
    bool hasFinal() const;
    DetailSectionHeader preconditionHeader() const;
    DetailSectionHeader actionHeader() const;
    DetailSectionHeader finalHeader() const;
    bool canShare() const;
    bool canEdit() const;
    ListModelBase *preconditionCards() { return &m_preconditionCards; }
    ListModelBase *actionCards() { return &m_actionCards; }
    ListModelBase *finalCards() { return &m_finalCards; }
    QVariantList infoRows() const;
    QString myUserId() const { return m_userId.value_or(QString()); }
    bool online() const { return m_online; }
    bool showActions() const;
    bool showExport() const;
    bool showClearUrgent() const;
    bool showVoid() const;
    bool showDelete() const;
    bool exporting() const { return m_exporting; }
    ActionState *clearingUrgent() { return &m_clearingUrgent; }
    ActionState *voiding() { return &m_voiding; }
    ActionState *deleting() { return &m_deleting; }
    // The card state of an item of the task (null for none).
    TaskItemCardController *cardOf(const QString &itemId) const;

    // The item machines.
    Q_INVOKABLE void pressStart(const QString &itemId);
    Q_INVOKABLE void pressCancel(const QString &itemId);
    void setEvidence(const QString &itemId, const QList<AttachmentMeta> &attachments);
    // The evidence panel's new staged list; an empty list clears it.
    Q_INVOKABLE void stageEvidence(const QString &itemId, const orvane::attachments::AttachmentList &attachments);

    // The item actions as the cards start them; a failure ends in the error toast.
    Q_INVOKABLE void submit(const QString &itemId);
    // Ends in revokeFinished(itemId, error); error is null on success, else {code, message}.
    Q_INVOKABLE void revoke(const QString &itemId);
    // Why the item cannot be confirmed, through the error toast.
    Q_INVOKABLE void blockedTap(const QString &itemId);
    Q_INVOKABLE QString blockedReasonOf(const QString &itemId) const;

    // The page's reloads: loud (skeleton), silent (the banner's 重试), anew (the error view).
    Q_INVOKABLE void reloadLoudly();
    Q_INVOKABLE void refreshQuietly();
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
    // Plays the receipt moment of the completed task over the window of
    // `context`; completionMomentEnded tells how it went.
    Q_INVOKABLE void playCompletionMoment(QQuickItem *context);
    // The space the receipt wallet opens for after a finished moment ("" for none).
    Q_INVOKABLE QString walletSpaceId() const;

    QCoro::Task<> submitConfirmation(QString itemId);
    QCoro::Task<std::optional<TaskSnapshot>> revokeOwn(QString itemId);
    QCoro::Task<> cancel(std::optional<QString> reason);
    QCoro::Task<> updatePriority();
    QCoro::Task<> reload();
    QCoro::Task<> refreshSilently();

signals:
    void loadFinished();
    void loadChanged();
    void contentChanged();
    void infoChanged();
    void permissionsChanged();
    void exportingChanged();
    // A live transition to completed was seen (once per transition).
    void completionMoment();
    // The receipt moment ended: NotPlayed fires the page's confetti, Finished
    // opens the receipt wallet, Skipped stays.
    void completionMomentEnded(orvane::tasks::TaskDetailController::CompletionScene scene);
    void revokeFinished(const QString &itemId, const QVariant &error);
    // The export is saved: the page shows the result dialog.
    void auditExported(const QString &path, qint64 byteCount, bool fallback, const QString &title,
                       const QString &subtitle);
    // The task was deleted: the page closes.
    void closeRequested();
    // Opens the share sheet (taskId, space id, space name).
    void shareRequested(const QString &taskId, const QString &orvaneId, const QString &spaceName);

private:
    QCoro::Task<> runCompletionMoment(QPointer<QQuickItem> context);
    // The page's groups of values as last signalled.
    struct LoadValues {
        bool hasSnapshot = false, awaitingTask = false, failed = false, syncing = false, fromCache = false;
        QString errorMessage, errorDetail, softBanner, remoteError;
        bool operator==(const LoadValues &) const = default;
    };
    struct ContentValues {
        QString title, description, cancelledText, completedText, statusText;
        StatusRole statusRole = StatusRole::MutedStatus;
        bool cancelled = false, completed = false, urgent = false, fromBlueprint = false, hasPreconditions = false,
             hasFinal = false, canShare = false, canEdit = false;
        QStringList assigneeNames;
        QVariantList stations;
        DetailSectionHeader preconditionHeader, actionHeader, finalHeader;
        bool operator==(const ContentValues &) const = default;
    };
    struct PermissionValues {
        QString myUserId;
        bool online = true, showActions = false, showExport = false, showClearUrgent = false, showVoid = false,
             showDelete = false;
        bool operator==(const PermissionValues &) const = default;
    };

    const TaskDetailState &current() const;
    void publish(TaskDetailState next);
    void publishMachines();
    QCoro::Task<std::optional<TaskSnapshot>> load(bool initial, bool force);
    void applySnapshot(const TaskSnapshot &snapshot);
    void replaceSnapshot(const TaskSnapshot &snapshot);
    void onRealtimeEvent(const RealtimeTaskEvent &event);
    void startBackgroundLoad();
    // Patches the item rows by key: removed, added and changed rows only.
    void patchItemRows(std::vector<TaskItemRow> next);
    QList<std::shared_ptr<ConfirmItemMachine>> reconcile(const TaskSnapshot &snapshot) const;
    void invalidateLists();

    // The page.
    static KeyedListModel<DetailCardRow>::KeyOf detailCardKey();
    static std::vector<KeyedListModel<DetailCardRow>::Role> detailCardRoles();
    void followEnvironment(const Ref &ref);
    void readEnvironment(const Ref &ref);
    void refreshPage();
    void rebuildRows();
    TaskItemCardController *cardFor(const QString &itemId);
    void signalChanges();
    QCoro::Task<> runRevoke(QString itemId, int generation);
    QCoro::Task<> runClearUrgent();
    QCoro::Task<> runVoid(QString reason);
    QCoro::Task<> runDelete();
    QCoro::Task<> runExport();
    QCoro::Task<> runReveal(QString path);

    QString m_taskId;
    std::optional<QString> m_userId;
    std::shared_ptr<TaskRepository> m_repository;
    EventSubscription m_events;
    std::optional<TaskDetailState> m_latest; // what was last published, also before the build returned
    bool m_loading = false;
    bool m_disposed = false;
    quint64 m_revision = 0;
    KeyedListModel<TaskItemRow> m_items;
    // The state being published came from a realtime event.
    bool m_patchRows = false;

    bool m_online = true;
    bool m_realtimeConnected = false;
    QString m_realtimeLabel;
    bool m_exporting = false;
    // Whether the page last showed a live, not yet completed task: the next
    // state that is completed plays the completion moment.
    bool m_liveBeforeCompletion = false;
    std::map<QString, TaskItemCardController *> m_cards;
    KeyedListModel<DetailCardRow> m_preconditionCards;
    KeyedListModel<DetailCardRow> m_actionCards;
    KeyedListModel<DetailCardRow> m_finalCards;
    ActionState m_clearingUrgent;
    ActionState m_voiding;
    ActionState m_deleting;
    LoadValues m_shownLoad;
    ContentValues m_shownContent;
    QVariantList m_shownInfo;
    PermissionValues m_shownPermissions;
};

inline const AsyncNotifierFamily<TaskDetailController, QString> taskDetailProvider{"taskDetail", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskDetailHandle, orvane::tasks::TaskDetailController, taskDetailProvider)

} // namespace orvane::tasks
