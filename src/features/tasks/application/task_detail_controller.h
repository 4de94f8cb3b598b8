#pragma once

// One open task kept current: the cached snapshot at once, a background load,
// realtime events applied in sequence (a gap or an event that cannot be
// applied loads the task again), one confirm machine per item, the evidence
// staged per item, and the item and task actions of the detail page.
//
// Loads are single-flight. A loaded snapshot never replaces one that already
// includes later events (a load that left before an event arrived), so what
// the user saw never goes backwards.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/attachments/domain/attachment_models.h"
#include "features/tasks/application/confirm_item_machine.h"
#include "features/tasks/domain/task_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

namespace orvane {

class TaskRepository;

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

class TaskDetailController : public ORVANE_ASYNC_NOTIFIER(TaskDetailState, QString) {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed FINAL)
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY changed FINAL)
    Q_PROPERTY(QString remoteError READ remoteError NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *items READ items CONSTANT FINAL)

public:
    TaskDetailController();
    ~TaskDetailController() override;

    QCoro::Task<TaskDetailState> build(Ref ref, QString taskId) override;

    QString title() const;
    bool syncing() const { return current().syncing; }
    bool fromCache() const { return current().fromCache; }
    QString remoteError() const;
    ListModelBase *items() { return &m_items; }

    // The current snapshot: loaded, or the one a loading or failed state keeps.
    std::optional<TaskSnapshot> currentSnapshot() const;

    Q_INVOKABLE void pressStart(const QString &itemId);
    Q_INVOKABLE void pressCancel(const QString &itemId);
    void setEvidence(const QString &itemId, const QList<AttachmentMeta> &attachments);

    QCoro::Task<> submitConfirmation(QString itemId);
    QCoro::Task<std::optional<TaskSnapshot>> revokeOwn(QString itemId);
    QCoro::Task<> cancel(std::optional<QString> reason);
    QCoro::Task<> updatePriority();
    QCoro::Task<> reload();
    QCoro::Task<> refreshSilently();

signals:
    void loadFinished();

private:
    const TaskDetailState &current() const;
    void publish(TaskDetailState next);
    void publishMachines();
    QCoro::Task<std::optional<TaskSnapshot>> load(bool initial, bool force);
    void applySnapshot(const TaskSnapshot &snapshot);
    void replaceSnapshot(const TaskSnapshot &snapshot);
    void onRealtimeEvent(const RealtimeTaskEvent &event);
    void startBackgroundLoad();
    QList<std::shared_ptr<ConfirmItemMachine>> reconcile(const TaskSnapshot &snapshot) const;
    void invalidateLists();

    QString m_taskId;
    std::optional<QString> m_userId;
    std::shared_ptr<TaskRepository> m_repository;
    EventSubscription m_events;
    std::optional<TaskDetailState> m_latest; // what was last published, also before the build returned
    bool m_loading = false;
    bool m_disposed = false;
    quint64 m_revision = 0;
    KeyedListModel<TaskItemRow> m_items;
};

inline const AsyncNotifierFamily<TaskDetailController, QString> taskDetailProvider{"taskDetail", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskDetailHandle, orvane::TaskDetailController, taskDetailProvider)

} // namespace orvane
