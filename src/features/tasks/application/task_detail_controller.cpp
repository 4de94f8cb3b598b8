/*
 * Holds the state of one open task and republishes it whole at each change. A change copies
 * current(), edits the copy and hands it to publish(), which numbers it and raises the change
 * signal that rebuilds the rows and then the page. Snapshots come in through the cache, load(),
 * realtime events and the answers of task actions, and their event sequence decides whether a
 * newer one is already on screen. The confirm machines are shared objects changed in place, so
 * touching one must be followed by a publish. Coroutines outlive the page, so after an await they
 * check a QPointer before using the controller.
 */
#include "features/tasks/application/task_detail_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/application/task_item_card_controller.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "features/tasks/domain/task_realtime_apply.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <utility>

namespace orvane::tasks {

namespace {

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// An item that is done but still waits for my cosignature counts as open, so its staged evidence
// and its machine stay in use.
bool settled(const TaskItemView &item)
{
    return item.isDone() && !item.awaitingMyCosign();
}

// Compares by position, so the same confirmations in another order count as different.
bool sameConfirmations(const QList<ConfirmationView> &a, const QList<ConfirmationView> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].eventSequence != b[i].eventSequence)
            return false;
    return true;
}

// What a row shows of an item is the same (a realtime event left it alone).
bool sameItemRow(const TaskItemRow &a, const TaskItemRow &b)
{
    const TaskItemView &x = a.item;
    const TaskItemView &y = b.item;
    // patchItemRows() leaves a row alone when this returns true. A value that a row shows but that
    // is not compared here would stay stale after a realtime event, so a new role of m_items needs
    // its source field in this list.
    return a.phase == b.phase && x.currentVersion == y.currentVersion && x.kind == y.kind &&
           x.sortOrder == y.sortOrder && x.edited == y.edited && x.confirmed == y.confirmed &&
           x.canConfirm == y.canConfirm && x.canRevokeOwn == y.canRevokeOwn &&
           x.myConfirmationId == y.myConfirmationId && x.dependencyLevel == y.dependencyLevel &&
           x.blockedBy == y.blockedBy && x.dependsOn == y.dependsOn && x.content == y.content &&
           sameConfirmations(x.activeConfirmations, y.activeConfirmations);
}

} // namespace

QHash<QString, QList<AttachmentMeta>> keptEvidence(const QHash<QString, QList<AttachmentMeta>> &staged,
                                                   const TaskSnapshot &snapshot)
{
    QHash<QString, QList<AttachmentMeta>> kept;
    for (auto it = staged.cbegin(); it != staged.cend(); ++it) {
        const auto item = snapshot.itemById(it.key());
        // An item that left the snapshot yields nothing here, which drops its key along with the
        // list staged for it.
        if (item && !settled(*item) && !it.value().isEmpty())
            kept.insert(it.key(), it.value());
    }
    return kept;
}

namespace {} // namespace

// Null when the item has no machine. The shared pointer lets a caller hold the machine across an
// await while newer states replace the list it came from.
std::shared_ptr<ConfirmItemMachine> TaskDetailState::machineFor(const QString &itemId) const
{
    for (const auto &m : machines)
        if (m->itemId() == itemId)
            return m;
    return nullptr;
}

TaskDetailController::TaskDetailController()
    : m_items([](const TaskItemRow &r) { return r.item.id; },
              {{"itemId", [](const TaskItemRow &r) { return QVariant(r.item.id); }},
               {"kind", [](const TaskItemRow &r) { return QVariant(itemKindWire(r.item.kind)); }},
               {"summary", [](const TaskItemRow &r) { return QVariant(r.item.content.summary()); }},
               {"done", [](const TaskItemRow &r) { return QVariant(r.item.isDone()); }},
               {"blocked", [](const TaskItemRow &r) { return QVariant(r.item.isBlockedByDependencies()); }},
               {"canConfirm", [](const TaskItemRow &r) { return QVariant(r.item.canConfirm); }},
               {"canRevokeOwn", [](const TaskItemRow &r) { return QVariant(r.item.canRevokeOwn); }},
               {"phase", [](const TaskItemRow &r) { return QVariant(confirmPhaseName(r.phase)); }}}),
      m_preconditionCards(detailCardKey(), detailCardRoles()), m_actionCards(detailCardKey(), detailCardRoles()),
      m_finalCards(detailCardKey(), detailCardRoles())
{
    // Runs on each change signal, including the one raised inside publish(), and builds the rows
    // from current().
    connect(this, &NotifierObject::changed, this, [this] {
        const auto snapshot = currentSnapshot();
        // Taken and cleared before the early return, so a state without a snapshot cannot leave
        // the flag set for a later, unrelated change.
        const bool patch = std::exchange(m_patchRows, false);
        if (!snapshot)
            return;
        std::vector<TaskItemRow> rows;
        rows.reserve(size_t(snapshot->items.size()));
        const TaskDetailState &s = current();
        for (const TaskItemView &item : snapshot->items) {
            const auto machine = s.machineFor(item.id);
            rows.push_back({item, machine ? machine->phase() : ConfirmPhase::idle});
        }
        if (patch)
            patchItemRows(std::move(rows));
        else
            m_items.apply(std::move(rows));
    });
    // Connected second because Qt calls slots in connection order: the page refresh finds m_items
    // already updated.
    connect(this, &NotifierObject::changed, this, &TaskDetailController::refreshPage);
}

TaskDetailController::~TaskDetailController()
{
    // A page that leaves drops its item cards after the turn (its views
    // delete their delegates later): the cards' states stay readable until
    // then, and go after them.
    for (const auto &[id, card] : m_cards) {
        // A card that is still a child would be deleted by the QObject destructor right after this
        // body; without a parent it lives until deleteLater() is served.
        card->setParent(nullptr);
        card->deleteLater();
    }
}

// Works in three passes: remove the rows that are gone, check that the remaining ones keep their
// order, then insert or replace. With a, b, c shown and a, c, d coming in, b is removed, a and c
// are found at 0 and 1, and d is inserted at 2.
void TaskDetailController::patchItemRows(std::vector<TaskItemRow> next)
{
    QSet<QString> keys;
    keys.reserve(qsizetype(next.size()));
    for (const TaskItemRow &row : next)
        keys.insert(row.item.id);
    // Collected first, because removing a row while looping over m_items.rows() would change the
    // list being walked.
    QStringList gone;
    for (const TaskItemRow &row : m_items.rows())
        if (!keys.contains(row.item.id))
            gone.append(row.item.id);
    for (const QString &id : gone)
        m_items.remove(id);
    // A new order is the whole list's business.
    int last = -1;
    // The positions of known rows must rise. With a, b shown and b, a coming in, b is found at 1
    // and then a at 0, so the whole list is applied instead. New rows have no position yet and are
    // skipped.
    for (const TaskItemRow &row : next) {
        const int at = m_items.indexOfKey(row.item.id);
        if (at < 0)
            continue;
        if (at < last) {
            m_items.apply(std::move(next));
            return;
        }
        last = at;
    }
    // Going front to back, the rows before i are already in place, so i is the right position for
    // an insert.
    for (int i = 0; i < int(next.size()); ++i) {
        TaskItemRow &row = next[size_t(i)];
        const int at = m_items.indexOfKey(row.item.id);
        if (at < 0)
            m_items.insert(std::move(row), i);
        else if (!sameItemRow(m_items.rows()[size_t(at)], row))
            m_items.replace(std::move(row));
    }
}

// m_latest comes first because state() may have no value until the build returns. The reference
// points into storage that publish() overwrites, so code that publishes takes a copy first.
const TaskDetailState &TaskDetailController::current() const
{
    static const TaskDetailState empty;
    if (m_latest)
        return *m_latest;
    return state().hasValue() ? state().value() : empty;
}

// Returns a copy, which stays valid when a later publish replaces the state.
std::optional<TaskSnapshot> TaskDetailController::currentSnapshot() const
{
    return current().snapshot;
}

QString TaskDetailController::title() const
{
    const auto &s = current().snapshot;
    return s ? s->title : QString();
}

QString TaskDetailController::remoteError() const
{
    return current().remoteError ? describeException(current().remoteError) : QString();
}

// Does nothing once the controller is unmounted. The growing revision makes the new state unequal
// to the one before, since states compare by revision alone.
void TaskDetailController::publish(TaskDetailState next)
{
    if (!mounted())
        return;
    next.revision = ++m_revision;
    // Set before setData(), because the change handlers read current() and would otherwise build
    // their rows from the previous state.
    m_latest = next;
    setData(std::move(next));
}

void TaskDetailController::publishMachines()
{
    TaskDetailState next = current();
    publish(std::move(next)); // same machine objects, a new state for the watchers
}

// Gives each item of the snapshot its existing machine or a new one, in item order; machines of
// items that are gone are left out. The resets act on the shared machines at once, before the
// returned list is published.
QList<std::shared_ptr<ConfirmItemMachine>> TaskDetailController::reconcile(const TaskSnapshot &snapshot) const
{
    QList<std::shared_ptr<ConfirmItemMachine>> out;
    out.reserve(snapshot.items.size());
    const TaskDetailState &s = current();
    for (const TaskItemView &item : snapshot.items) {
        auto machine = s.machineFor(item.id);
        if (!machine)
            machine = std::make_shared<ConfirmItemMachine>(item.id);
        const bool isSettled = settled(item);
        // Two phases contradict the snapshot: confirmed here while the item is open again, as
        // after a revoke, and failed while the item has since been settled. Other phases are kept,
        // so a new snapshot does not break off a press or a running submit.
        if ((machine->phase() == ConfirmPhase::authoritativeConfirmed && !isSettled) ||
            (machine->phase() == ConfirmPhase::failed && isSettled))
            machine->reset();
        out.append(machine);
    }
    return out;
}

// Returns at once with what can be shown, or with a loading state, and leaves fetching to a
// detached load. It runs again when the provider is refreshed, and then carries over the evidence,
// the machines and the snapshot on screen.
QCoro::Task<TaskDetailState> TaskDetailController::build(Ref ref, QString taskId)
{
    m_taskId = taskId;
    m_userId = *ref.watch(sessionUserIdProvider);
    followEnvironment(ref);
    m_repository = ref.watch(taskRepositoryProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    // A rebuild drops the earlier subscription here, before listening again; without a realtime
    // service the task changes through loads and actions alone.
    m_events = EventSubscription();
    if (service) {
        m_events = service->taskEvents().listen([this](const RealtimeTaskEvent &event) {
            if (event.taskId == m_taskId)
                onRealtimeEvent(event);
        });
    }
    ref.onDispose([this] { m_events = EventSubscription(); });

    const bool again = m_latest.has_value(); // reloaded in place (a refresh of what is shown)
    const auto repository = m_repository;
    const std::optional<TaskSnapshot> cached = peekSafely([&] { return repository->peekGet(taskId); });
    std::optional<TaskSnapshot> shown = again ? current().snapshot : std::nullopt;
    // What is on screen may already hold later events than the cache.
    const bool useCache = cached && (!shown || cached->lastEventSequence >= shown->lastEventSequence);
    // With sequence 9 on screen and 7 in the cache, the one on screen stays and fromCache is
    // false; with nothing on screen, any cached snapshot is used.
    if (useCache)
        shown = cached;

    TaskDetailState s;
    if (again)
        s.evidence = current().evidence;
    if (!shown) {
        s.snapshotLoading = true;
        // Set before the load starts, since load() builds its result on current() and the build
        // has not delivered its state yet.
        m_latest = s;
        spawnDetached(this, load(true, again), "load task");
        co_return s;
    }
    s.snapshot = shown;
    s.fromCache = useCache;
    s.machines = again ? reconcile(*shown) : QList<std::shared_ptr<ConfirmItemMachine>>();
    if (!again)
        for (const TaskItemView &item : shown->items)
            s.machines.append(std::make_shared<ConfirmItemMachine>(item.id));
    s.revision = ++m_revision;
    m_latest = s;
    // After the build has returned; a refresh waits for a running load and loads again.
    QPointer<TaskDetailController> self(this);
    // load(false) publishes a syncing state right away, which must not come before the state this
    // build returns.
    QTimer::singleShot(0, this, [self, again] {
        if (self && self->mounted())
            spawnDetached(self.data(), self->load(false, again), "load task");
    });
    co_return s;
}

// With initial set, a failure becomes snapshotError on an empty state; otherwise it becomes
// remoteError beside the task still shown. With force set, the call waits for a running load and
// then fetches again; without it, the call returns the current snapshot at once. Returns nothing
// on failure or when the controller is gone.
QCoro::Task<std::optional<TaskSnapshot>> TaskDetailController::load(bool initial, bool force)
{
    QPointer<TaskDetailController> self(this);
    if (!mounted())
        co_return std::nullopt;
    if (m_loading) {
        if (!force)
            co_return currentSnapshot();
        // Checked in a loop because one signal wakes all waiters: the first to go on sets
        // m_loading again and the others have to wait once more.
        while (self && self->m_loading) {
            auto finished = qCoro(self.data(), &TaskDetailController::loadFinished);
            co_await finished;
        }
        if (!self || !self->mounted())
            co_return std::nullopt;
    }
    m_loading = true;
    if (!initial) {
        TaskDetailState next = current();
        next.syncing = true;
        next.remoteError = nullptr;
        publish(std::move(next));
    }
    // Copies in the coroutine frame, so the request keeps its repository and id even if the
    // controller is destroyed meanwhile.
    const QString taskId = m_taskId;
    const auto repository = m_repository;
    std::optional<TaskSnapshot> result;
    std::exception_ptr failure;
    try {
        TaskSnapshot loaded = co_await repository->get(taskId);
        result = std::move(loaded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    // Cleared before the signal, so a waiting load finds the way free. Receivers may end the
    // controller, hence the second check after the signal.
    self->m_loading = false;
    emit self->loadFinished();
    if (!self || !self->mounted())
        co_return std::nullopt;
    if (result) {
        self->applySnapshot(*result);
        const TaskGates &g = result->gates;
        AppLogger::instance().info(QStringLiteral("任务快照已加载 taskId=%1 items=%2 gates=%3/%4/%5 status=%6")
                                       .arg(taskId)
                                       .arg(result->items.size())
                                       .arg(boolText(g.preconditionsComplete), boolText(g.actionsComplete),
                                            boolText(g.finalReady), executionStatusWire(result->executionStatus)));
        co_return self->currentSnapshot();
    }
    AppLogger::instance().warn(QStringLiteral("加载任务快照失败 taskId=") + taskId, describeException(failure));
    if (initial) {
        // Starts from an empty state, so machines and staged evidence go too and snapshotLoading
        // returns to false.
        TaskDetailState next;
        next.snapshotError = failure;
        self->publish(std::move(next));
    } else {
        TaskDetailState next = self->current();
        next.syncing = false;
        next.remoteError = failure;
        self->publish(std::move(next));
    }
    co_return std::nullopt;
}

// Ends a load successfully. With sequence 12 shown, a loaded 11 leaves the task alone and only
// clears the load flags and errors, while another 12 is taken.
void TaskDetailController::applySnapshot(const TaskSnapshot &snapshot)
{
    TaskDetailState next = current();
    // A load that left before events were applied brings an older task:
    // keep what is shown, the load only ends.
    if (!next.snapshot || snapshot.lastEventSequence >= next.snapshot->lastEventSequence) {
        next.snapshot = snapshot;
        next.machines = reconcile(snapshot);
    }
    next.snapshotLoading = false;
    next.snapshotError = nullptr;
    // Evidence staged for an item stays until that item is confirmed or gone.
    if (next.snapshot)
        next.evidence = keptEvidence(next.evidence, *next.snapshot);
    next.syncing = false;
    next.fromCache = false;
    next.remoteError = nullptr;
    publish(std::move(next));
}

// Takes the task returned by cancel() or updatePriority(). Unlike applySnapshot() it leaves the
// load flags alone, since a load may still be out and will clear them when it ends.
void TaskDetailController::replaceSnapshot(const TaskSnapshot &snapshot)
{
    TaskDetailState next = current();
    if (!next.snapshot || snapshot.lastEventSequence >= next.snapshot->lastEventSequence) {
        next.snapshot = snapshot;
        next.evidence = keptEvidence(next.evidence, snapshot);
    }
    publish(std::move(next));
}

void TaskDetailController::startBackgroundLoad()
{
    spawnDetached(this, load(false, false), "load task");
}

// With sequence 7 shown, event 7 is already included, 8 is applied in place, and 9 means that 8
// was missed, so the task is loaded again. An event 8 that cannot be applied also leads to a load.
void TaskDetailController::onRealtimeEvent(const RealtimeTaskEvent &event)
{
    if (!mounted())
        return;
    const auto snapshot = currentSnapshot();
    if (!snapshot || current().snapshotLoading)
        return;
    if (event.sequence <= snapshot->lastEventSequence)
        return;
    if (event.sequence == snapshot->lastEventSequence + 1) {
        const auto applied = applyTaskEventToSnapshot(m_userId, event, *snapshot);
        if (applied) {
            TaskDetailState next = current();
            next.snapshot = *applied;
            next.machines = reconcile(*applied);
            next.evidence = keptEvidence(next.evidence, *applied);
            next.syncing = false;
            next.remoteError = nullptr;
            m_patchRows = true; // only the rows the event changed
            publish(std::move(next));
            // Normally cleared by the change handler already; this covers a publish that raised no
            // signal.
            m_patchRows = false;
            return;
        }
    }
    startBackgroundLoad();
}

void TaskDetailController::pressStart(const QString &itemId)
{
    if (const auto m = current().machineFor(itemId)) {
        m->beginPress();
        publishMachines();
    }
}

void TaskDetailController::pressCancel(const QString &itemId)
{
    if (const auto m = current().machineFor(itemId)) {
        m->cancelPress();
        publishMachines();
    }
}

// An empty list removes the key, so an item without evidence has no entry at all.
void TaskDetailController::setEvidence(const QString &itemId, const QList<AttachmentMeta> &attachments)
{
    TaskDetailState next = current();
    if (attachments.isEmpty())
        next.evidence.remove(itemId);
    else
        next.evidence.insert(itemId, attachments);
    publish(std::move(next));
}

// Moves the machine to submitting, sends the confirmation and records the outcome in the machine.
// The snapshot itself shows the confirmation only after the load that follows.
QCoro::Task<> TaskDetailController::submitConfirmation(QString itemId)
{
    QPointer<TaskDetailController> self(this);
    const auto snapshot = currentSnapshot();
    const auto item = snapshot ? snapshot->itemById(itemId) : std::nullopt;
    const auto machine = current().machineFor(itemId);
    // beginSubmit() can refuse, and then no request is sent and nothing is published.
    if (!item || !machine || !machine->beginSubmit())
        co_return;
    publishMachines();
    // Copied before the await: these are the files the request names, whatever is staged while it
    // runs.
    const QList<AttachmentMeta> staged = current().evidenceFor(itemId);
    QStringList attachmentIds;
    for (const AttachmentMeta &a : staged)
        attachmentIds.append(a.id);
    const auto repository = m_repository;
    const QString taskId = m_taskId;
    std::optional<ConfirmationResult> result;
    std::optional<ApiException> failure;
    try {
        ConfirmationResult answer = co_await repository->confirm(taskId, itemId, attachmentIds, item->currentVersion);
        result = answer;
    } catch (const ApiException &error) {
        // Carried out of the handler because C++ does not allow co_await inside a catch block, and
        // the failure path below may wait for a load.
        failure = error;
    }
    if (!self || !self->mounted())
        co_return;
    if (result) {
        machine->markAuthoritative();
        TaskDetailState next = self->current();
        // If nothing was sent, evidence staged during the request is not removed at this point.
        if (!staged.isEmpty())
            next.evidence.remove(itemId);
        self->publish(std::move(next));
        AppLogger::instance().info(QStringLiteral("确认成功 itemId=%1 taskVersion=%2 eventSequence=%3")
                                       .arg(itemId)
                                       .arg(result->taskVersion)
                                       .arg(result->eventSequence));
    } else {
        const ApiException &error = *failure;
        machine->markFailed(error);
        self->publishMachines();
        AppLogger::instance().warn(QStringLiteral("确认失败 itemId=%1 code=%2").arg(itemId, error.code()),
                                   error.toString(), std::nullopt, error.requestId());
        // These refusals suggest that the task on screen no longer matches the service, so it is
        // fetched again; after other errors it stays as it is.
        if (error.isVersionConflict() || error.isGateBlocked() || error.isPermissionDenied())
            (void)co_await self->load(false, false);
        co_return;
    }
    // Forced: a load already out may have left before the confirmation.
    (void)co_await self->load(false, true);
}

// Errors of the revoke request reach the awaiting caller. On success the result is the freshly
// loaded task, or the one on screen if that load failed; it is empty when the controller has gone.
QCoro::Task<std::optional<TaskSnapshot>> TaskDetailController::revokeOwn(QString itemId)
{
    QPointer<TaskDetailController> self(this);
    const auto snapshot = currentSnapshot();
    const auto item = snapshot ? snapshot->itemById(itemId) : std::nullopt;
    if (!item || !item->myConfirmationId)
        throw ApiException(QStringLiteral("CONFIRMATION_NOT_FOUND"), QStringLiteral("没有可撤销的确认"));
    const auto repository = m_repository;
    (void)co_await repository->revoke(m_taskId, *item->myConfirmationId);
    if (!self || !self->mounted())
        co_return std::nullopt;
    // Looked up again after the await, since the state may have been replaced in the meantime.
    if (const auto m = self->current().machineFor(itemId))
        m->reset();
    self->publishMachines();
    auto loaded = co_await self->load(false, true);
    if (!self)
        co_return std::nullopt;
    AppLogger::instance().info(
        QStringLiteral("已撤销确认 itemId=%1 fresh=%2").arg(itemId, boolText(loaded.has_value())));
    if (loaded)
        co_return loaded;
    co_return self->currentSnapshot();
}

// Refreshes the task list, the overview of the task's own space if it has one, and the
// kMyAllOrvanes overview.
void TaskDetailController::invalidateLists()
{
    ref().invalidate(taskListProvider);
    const auto snapshot = currentSnapshot();
    if (snapshot && snapshot->orvaneId)
        ref().invalidate(taskOverviewProvider(*snapshot->orvaneId));
    ref().invalidate(taskOverviewProvider(kMyAllOrvanes));
}

// A failed request throws before the two steps at the end, so the shown task and the lists stay
// untouched.
QCoro::Task<> TaskDetailController::cancel(std::optional<QString> reason)
{
    QPointer<TaskDetailController> self(this);
    const auto repository = m_repository;
    TaskSnapshot fresh = co_await repository->cancel(m_taskId, reason);
    if (!self || !self->mounted())
        co_return;
    self->replaceSnapshot(fresh);
    self->invalidateLists();
}

QCoro::Task<> TaskDetailController::updatePriority()
{
    QPointer<TaskDetailController> self(this);
    const auto repository = m_repository;
    TaskSnapshot fresh = co_await repository->updatePriority(m_taskId);
    if (!self || !self->mounted())
        co_return;
    self->replaceSnapshot(fresh);
    self->invalidateLists();
}

// Drops the snapshot first, so applySnapshot() accepts the loaded task whatever its sequence.
// Machines and evidence stay in the state and are matched to the items again when the load
// succeeds.
QCoro::Task<> TaskDetailController::reload()
{
    if (!mounted())
        co_return;
    TaskDetailState next = current();
    next.snapshot.reset();
    next.snapshotLoading = true;
    publish(std::move(next));
    (void)co_await load(true, true);
}

// Keeps the task on screen; a failure shows only as remoteError, and a load already running is not
// repeated.
QCoro::Task<> TaskDetailController::refreshSilently()
{
    (void)co_await load(false, false);
}

} // namespace orvane::tasks
