/*
 * Keeps the edit page of one task: a stored snapshot, the header fields typed so far, and three
 * row models built from the snapshot. Checks run first, then a header save or item operation is
 * sent through the repository as a coroutine, with `m_busy` and `m_running` holding back a second
 * one. The answer becomes the new snapshot through `adopt`, and `publish` then rebuilds rows and
 * emits change signals. Failures are logged and shown, and version conflicts or denied permission
 * also reload the task while the typed header stays. `build` must have run first, since the
 * operations need its snapshot and task id.
 */
#include "features/tasks/application/edit/task_edit_controller.h"

#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/application/edit/task_edit_rules.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// Shown on a version conflict by both the header save and the item operations. It stays on the
// page through the reload and is cleared by the next header save or item operation that succeeds.
const QString conflictText =
    QStringLiteral("任务刚被其他人修改过，已载入最新内容。你填写的内容仍保留，请核对后重新保存。");

// Takes the list by value, so the caller's order is left alone. The sort is stable: items with
// equal `sortOrder` keep the order they have in the snapshot instead of swapping places between
// two publishes.
QList<TaskItemView> sortedItems(QList<TaskItemView> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const TaskItemView &a, const TaskItemView &b) { return a.sortOrder < b.sortOrder; });
    return items;
}

// Keeps the order of the input, so callers sort first: the result serves as the display order, as
// the list sent to `reorder`, and as the order a flow is built on.
QStringList idsOf(const QList<TaskItemView> &items)
{
    QStringList ids;
    for (const TaskItemView &i : items)
        ids.append(i.id);
    return ids;
}

// Maps each item to the ids it waits for. With b depending on a, the entry for b holds {a} and the
// entry for a is empty but still present.
DependencyMap dependenciesOf(const QList<TaskItemView> &items)
{
    DependencyMap deps;
    for (const TaskItemView &i : items)
        deps.set(i.id, IdSet(i.dependsOn));
    return deps;
}

// An id the task doesn't contain reads as having no dependencies, so `applyEdges` needs no
// separate case for an item absent from an answer.
QStringList dependsOnIn(const TaskSnapshot &task, const QString &itemId)
{
    const auto found = task.itemById(itemId);
    return found ? found->dependsOn : QStringList();
}

// Gives the logger one detail text in the form "code: message"; the request id is passed to it
// separately.
std::optional<QString> describe(const ApiException &e)
{
    return e.code() + QStringLiteral(": ") + e.message();
}

} // namespace

// One role table serves all three models, so a tile reads the same names whichever group it is in.
// `stepSentence` is computed from the whole tag when it is read, while `stepAdjustable` comes from
// the row's `tagAdjustable`, which also takes edit rights and the busy state into account.
std::vector<KeyedListModel<TaskEditController::TileRow>::Role> TaskEditController::tileRoles()
{
    return {{"itemId", [](const TileRow &r) { return QVariant(r.itemId); }},
            {"kind", [](const TileRow &r) { return QVariant(r.kind); }},
            {"itemTitle", [](const TileRow &r) { return QVariant(r.itemTitle); }},
            {"itemText", [](const TileRow &r) { return QVariant(r.itemText); }},
            {"version", [](const TileRow &r) { return QVariant(r.version); }},
            {"edited", [](const TileRow &r) { return QVariant(r.edited); }},
            {"confirmCount", [](const TileRow &r) { return QVariant(r.confirmCount); }},
            {"confirmers", [](const TileRow &r) { return QVariant(r.confirmers); }},
            {"isFinal", [](const TileRow &r) { return QVariant(r.isFinal); }},
            {"deletable", [](const TileRow &r) { return QVariant(r.deletable); }},
            {"hasDelete", [](const TileRow &r) { return QVariant(r.hasDelete); }},
            {"hasMoveUp", [](const TileRow &r) { return QVariant(r.hasMoveUp); }},
            {"hasMoveDown", [](const TileRow &r) { return QVariant(r.hasMoveDown); }},
            {"stepShown", [](const TileRow &r) { return QVariant(r.tag.shown); }},
            {"step", [](const TileRow &r) { return QVariant(r.tag.step); }},
            {"stepSentence", [](const TileRow &r) { return QVariant(r.tag.sentence()); }},
            {"stepAdjustable", [](const TileRow &r) { return QVariant(r.tagAdjustable); }},
            {"itemAttachments", [](const TileRow &r) { return QVariant::fromValue(r.attachments); }},
            {"attachmentCount", [](const TileRow &r) { return QVariant(r.attachments.count()); }}};
}

// The three models are keyed by item id, so a row is identified by its item and not by its
// position, which changes when items are moved.
TaskEditController::TaskEditController()
    : m_preconditionRows([](const TileRow &r) { return r.itemId; }, tileRoles()),
      m_actionRows([](const TileRow &r) { return r.itemId; }, tileRoles()),
      m_finalRows([](const TileRow &r) { return r.itemId; }, tileRoles())
{
    // The conditions checked when the picker was opened are checked again here, because an
    // operation may have started or the rights may have changed while it was open. The choice
    // changes just the typed assignees; it is sent with the next header save.
    connect(&m_picker, &AssigneePickerState::accepted, this, [this](const QStringList &ids) {
        if (m_busy || !canChangeAssignees())
            return;
        m_assigneeIds = ids;
        publish();
    });
    // Unlike the assignee choice, this one is sent at once. The result is dropped because
    // `setDependencies` and `perform` do their own refusing.
    connect(&m_dependencySheet, &DependencySheetState::applied, this,
            [this](const QString &itemId, const QStringList &ids) { setDependencies(itemId, ids); });
    // The coroutine bodies catch `ApiException` alone and clear `m_busy` themselves. With another
    // exception the body ends before that line, and the page would stay locked without this
    // handler. After a normal end `m_busy` is already false and nothing happens here.
    connect(&m_running, &ActionState::changed, this, [this] {
        // A failure outside the service's answers (a malformed reply) ends the operation too.
        if (!m_running.busy() && m_busy) {
            m_busy = false;
            m_busyLabel.clear();
            publish();
        }
    });
}

// Loads the task, fills the typed fields from it and starts following the member list. Running it
// again overwrites typed text with the stored values.
QCoro::Task<quint64> TaskEditController::build(Ref ref, QString taskId)
{
    m_taskId = taskId;
    // The controller can be destroyed while a request is pending. The guarded pointer turns null
    // then, and it is tested after each wait before members are touched.
    QPointer<TaskEditController> self(this);
    auto repository = ref.read(taskRepositoryProvider);
    // The task as the detail page has it; fetched when nothing is cached.
    std::optional<TaskSnapshot> cached = repository->peekGet(taskId);
    TaskSnapshot task;
    if (cached) {
        task = *cached;
    } else {
        auto loading = repository->get(taskId);
        task = co_await loading;
    }
    if (!self)
        co_return quint64{0};
    // The snapshot is what the service holds; title, description and assignee ids beside it are
    // the user's working copy. `headerDirty` compares the two, so both must start from the same
    // task.
    m_snapshot = task;
    m_title = task.title;
    m_description = task.description;
    m_assigneeIds.clear();
    for (const AssigneeView &a : task.assignees)
        m_assigneeIds.append(a.id);
    if (!task.orvaneId) {
        // Friends come from the social data, which this client does not load yet.
        m_membersLoading = false;
    } else {
        // Members arrive independently of this coroutine and may come again later, for example
        // after `retryMembers`. The callback therefore holds a guarded pointer, not `this`, and
        // publishes by itself.
        ref.listen(
            orvaneDetailProvider(*task.orvaneId),
            [self](const AsyncValue<OrvaneDetailValue> &value) {
                if (!self)
                    return;
                // A value is tested before an error, so when both are present the members win and
                // the error text is cleared. A state with neither leaves the loading flag and the
                // old members as they are.
                if (value.hasValue()) {
                    self->m_members = value.value().detail.members;
                    self->m_membersError.clear();
                    self->m_membersLoading = false;
                } else if (value.hasError()) {
                    self->m_membersError = ActionFeedback::userMessage(value.error());
                    self->m_membersLoading = false;
                }
                self->publish();
            },
            true);
    }
    publish();
    // Each completed build returns a new number, so the result of a rebuild differs from the one
    // before even when the task is the same.
    co_return ++m_revision;
}

// An unchanged value returns early, which spares a full rebuild of the rows and stops a field that
// writes its own value back from causing another round of signals.
void TaskEditController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    publish();
}

void TaskEditController::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    publish();
}

// Empty for a task without an `orvaneId`, and before the task is loaded.
QString TaskEditController::attachmentScope() const
{
    return m_snapshot && m_snapshot->orvaneId ? *m_snapshot->orvaneId : QString();
}

bool TaskEditController::canEditTasks() const
{
    return m_snapshot && canEditTaskHeader(*m_snapshot);
}

bool TaskEditController::headerDirty() const
{
    return m_snapshot && orvane::headerDirty(*m_snapshot, m_title, m_description, m_assigneeIds);
}

// Empty while the task is not loaded or can be edited. For a completed task the frozen text takes
// precedence over the missing permission text.
QString TaskEditController::frozenNotice() const
{
    if (!m_snapshot || canEditTasks())
        return {};
    return m_snapshot->executionStatus == ExecutionStatus::completed
               ? QStringLiteral("任务已完成，内容已冻结，不能再编辑。")
               : QStringLiteral("你没有编辑这个任务的权限。");
}

// When assignees can't be changed, the names come from the snapshot. Otherwise they come from the
// loaded members, in member order and not in the order of picking, so the text is empty until the
// members have arrived.
QString TaskEditController::assigneeSubtitle() const
{
    if (!m_snapshot)
        return {};
    QStringList names;
    if (!canChangeAssignees()) {
        for (const AssigneeView &a : m_snapshot->assignees)
            names.append(a.displayName);
    } else {
        for (const OrvaneMember &m : m_members) {
            if (m_assigneeIds.contains(m.userId))
                names.append(m.displayName);
        }
    }
    return names.join(QStringLiteral("、"));
}

// Counts the chosen ids and doesn't need the member list: two chosen ids give "2 人" even while
// `assigneeSubtitle` has no names yet.
QString TaskEditController::assigneeValue() const
{
    if (!canChangeAssignees())
        return QStringLiteral("不可修改");
    return m_assigneeIds.isEmpty() ? QStringLiteral("暂不指派") : QStringLiteral("%1 人").arg(m_assigneeIds.size());
}

QString TaskEditController::priorityLabel() const
{
    return m_snapshot ? taskPriorityLabel(m_snapshot->priority) : QString();
}

QString TaskEditController::sourceLabel() const
{
    return m_snapshot && m_snapshot->sourceBlueprint ? QStringLiteral("蓝图") : QStringLiteral("空白任务");
}

bool TaskEditController::hasFinal() const
{
    return m_snapshot && m_snapshot->finalConfirmation().has_value();
}

// Returns sorted copies of the items of one kind, and an empty list when no task is loaded.
// Positions used for moving and for the step numbers refer to this order.
QList<TaskItemView> TaskEditController::group(ItemKind kind) const
{
    QList<TaskItemView> items;
    if (m_snapshot) {
        for (const TaskItemView &i : m_snapshot->items) {
            if (i.kind == kind)
                items.append(i);
        }
    }
    return sortedItems(items);
}

// An order needs at least two items, so a group with one item has no flow to choose. The final
// confirmation is excluded whatever its count.
bool TaskEditController::hasFlow(ItemKind kind) const
{
    return kind != ItemKind::finalConfirmation && group(kind).size() >= 2;
}

// The mode isn't stored as such but inferred from the dependencies. A group just switched to
// custom has no edges yet and would be read as parallel, so the local choice in
// `m_customFlowKinds` overrides that one result. The items must share a kind, because the first
// one decides which choice is looked up.
ItemFlowMode TaskEditController::flowOfItems(const QList<TaskItemView> &items) const
{
    const QList<TaskItemView> sorted = sortedItems(items);
    const ItemFlowMode mode = inferFlowMode(idsOf(sorted), dependenciesOf(sorted));
    if (mode == ItemFlowMode::parallel && !sorted.isEmpty() &&
        m_customFlowKinds.contains(static_cast<int>(sorted.first().kind)))
        return ItemFlowMode::custom;
    return mode;
}

ItemFlowMode TaskEditController::flowOf(ItemKind kind) const
{
    return hasFlow(kind) ? flowOfItems(group(kind)) : ItemFlowMode::parallel;
}

std::optional<TaskItemView> TaskEditController::item(const QString &itemId) const
{
    return m_snapshot ? m_snapshot->itemById(itemId) : std::nullopt;
}

void TaskEditController::refuse(const QString &message)
{
    // Notes of this page are shown in the one tone that is displayed.
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

// Writes the failure to the log with its request id and also shows it to the user. It changes no
// state; callers clear the busy flag and publish before calling it.
void TaskEditController::reportFailure(const QString &logMessage, const ApiException &error)
{
    AppLogger::instance().warn(logMessage, describe(error), std::nullopt, error.requestId());
    OrvaneToast::error(error);
}

// Makes the detail page, the task list and the timeline drop what they derived from the old task.
// It follows each `adopt`, so that other pages don't go on showing data this page has already
// replaced.
void TaskEditController::invalidateDerived()
{
    ref().invalidate(tasks::taskDetailProvider(m_taskId));
    ref().invalidate(taskListProvider);
    ref().invalidate(timelineProvider);
}

// Replaces the stored task and nothing else: typed fields stay and no signal is sent. The caller
// must call `publish` afterwards, or the rows go on showing the previous items.
void TaskEditController::adopt(TaskSnapshot snapshot)
{
    m_snapshot = std::move(snapshot);
}

// ---- the header -----------------------------------------------------------

bool TaskEditController::saveHeader()
{
    // Checks for a running operation come before the checks on the input, so a second press while
    // saving is ignored without a message. True means the save was started, not that it succeeded.
    if (!m_snapshot || m_busy || m_running.busy() || !canEditTasks())
        return false;
    if (!headerDirty()) {
        refuse(QStringLiteral("没有需要保存的修改。"));
        return false;
    }
    if (const auto error = headerTitleError(m_title)) {
        refuse(*error);
        return false;
    }
    // Carries the version this page was built on, plus just the fields that differ. With "Plan"
    // stored and " Plan " typed, the trimmed texts are equal and the title is left out of the
    // change.
    TaskRepository::TaskChange change;
    change.expectedTaskVersion = m_snapshot->taskVersion;
    const QString title = m_title.trimmed();
    const QString description = m_description.trimmed();
    if (title != m_snapshot->title)
        change.title = title;
    if (description != m_snapshot->description)
        change.description = description;
    if (assigneesDirty(*m_snapshot, m_assigneeIds))
        change.assigneeIds = m_assigneeIds;
    // Set and published before the coroutine starts, so the page already shows the busy state
    // while the request is being sent.
    m_busy = true;
    m_busyLabel = QStringLiteral("保存任务抬头");
    publish();
    return runAction(m_running, this, &TaskEditController::saveHeaderBody, change);
}

QCoro::Task<> TaskEditController::saveHeaderBody(TaskRepository::TaskChange change)
{
    QPointer<TaskEditController> self(this);
    auto repository = ref().read(taskRepositoryProvider);
    // The failure is stored and handled after the `catch` block, because C++ doesn't allow
    // `co_await` inside a handler and the failure path waits for a reload.
    std::optional<ApiException> failure;
    TaskSnapshot saved;
    try {
        auto saving = repository->updateTask(m_taskId, change);
        saved = co_await saving;
    } catch (const ApiException &e) {
        failure = e;
    }
    if (!self || !self->mounted())
        co_return;
    // The typed fields are replaced by what the service stored, such as the trimmed title, so the
    // header compares as unchanged. `fieldsReset` comes after `publish`, when the getters already
    // return the new values.
    if (!failure) {
        self->m_busy = false;
        self->m_busyLabel.clear();
        self->m_conflictNotice.clear();
        self->m_title = saved.title;
        self->m_description = saved.description;
        self->m_assigneeIds.clear();
        for (const AssigneeView &a : saved.assignees)
            self->m_assigneeIds.append(a.id);
        self->adopt(saved);
        self->publish();
        emit self->fieldsReset();
        self->invalidateDerived();
        co_return;
    }
    self->m_busy = false;
    self->m_busyLabel.clear();
    if (failure->isVersionConflict())
        self->m_conflictNotice = conflictText;
    self->publish();
    self->reportFailure(QStringLiteral("保存任务抬头失败 code=") + failure->code(), *failure);
    // After a conflict the reload brings the current version, which the next save then sends as
    // the expected one. After a denied permission it brings the task that the edit rights are
    // computed from.
    if (failure->isVersionConflict() || failure->isPermissionDenied())
        co_await self->reloadSnapshot();
}

// Fetches the task again after a failure. If this fetch fails too, the old snapshot stays and the
// second failure is reported.
QCoro::Task<> TaskEditController::reloadSnapshot()
{
    QPointer<TaskEditController> self(this);
    auto repository = ref().read(taskRepositoryProvider);
    std::optional<ApiException> failure;
    TaskSnapshot fresh;
    try {
        auto loading = repository->get(m_taskId);
        fresh = co_await loading;
    } catch (const ApiException &e) {
        failure = e;
    }
    if (!self || !self->mounted())
        co_return;
    if (failure) {
        self->reportFailure(QStringLiteral("重新载入任务失败 code=") + failure->code(), *failure);
        co_return;
    }
    // The typed title, description and assignees stay as they are.
    self->adopt(fresh);
    self->publish();
    self->invalidateDerived();
    OrvaneToast::show(QStringLiteral("已载入最新内容，请核对后再保存。"), std::nullopt, OrvaneTone::iris);
}

// Does something only after a failed load. The old error text stays until the listener set up in
// `build` receives members, while the loading flag is set at once.
void TaskEditController::retryMembers()
{
    if (!m_snapshot || !m_snapshot->orvaneId || m_membersError.isEmpty())
        return;
    m_membersLoading = true;
    publish();
    ref().invalidate(orvaneDetailProvider(*m_snapshot->orvaneId));
}

void TaskEditController::openAssigneePicker()
{
    if (m_busy || !canChangeAssignees())
        return;
    m_picker.begin(m_members, m_assigneeIds);
}

// ---- items ----------------------------------------------------------------

QString TaskEditController::contentError(const QString &text, bool attachmentsBusy) const
{
    return orvane::contentError(text, attachmentsBusy).value_or(QString());
}

// Supplies the start values of the edit dialog, or an empty map for an unknown item. The `note` is
// built from the number of active confirmations. Attachments are filled in just for tasks with an
// `orvaneId`.
QVariantMap TaskEditController::contentEditorFor(const QString &itemId) const
{
    const auto found = item(itemId);
    if (!found)
        return {};
    const auto note = confirmationsNote(static_cast<int>(found->activeConfirmations.size()));
    attachments::AttachmentList attachments;
    if (m_snapshot->orvaneId)
        attachments = attachments::AttachmentList::of(m_snapshot->attachmentsFor(found->content.attachments));
    return {{QStringLiteral("dialogTitle"), QStringLiteral("编辑") + itemKindLabel(found->kind)},
            {QStringLiteral("note"), note.value_or(QString())},
            {QStringLiteral("title"), found->content.title.value_or(QString())},
            {QStringLiteral("text"), found->content.text},
            {QStringLiteral("attachments"), QVariant::fromValue(attachments)}};
}

// Entries that aren't valid are skipped, so the result can be shorter than the list passed in.
QStringList TaskEditController::attachmentIdsOf(const attachments::AttachmentList &attachments) const
{
    QStringList ids;
    for (const attachments::AttachmentValue &a : attachments) {
        if (a.valid())
            ids.append(a.id());
    }
    return ids;
}

QString TaskEditController::deleteQuestion(const QString &itemId) const
{
    const auto found = item(itemId);
    return found ? QStringLiteral("确定删除「%1」？").arg(found->content.summary()) : QString();
}

// The group number arrives as a plain integer and is refused unless it maps to a kind. For a task
// without an `orvaneId` any attachment ids passed in are dropped.
bool TaskEditController::addItem(int kind, const QString &title, const QString &text, const QStringList &attachmentIds)
{
    const auto k = draft_group::kindOfGroup(kind);
    if (!k || !canEditItems())
        return false;
    if (const auto error = orvane::contentError(text, false)) {
        refuse(*error);
        return false;
    }
    Operation op;
    op.kind = OpKind::add;
    op.itemKind = *k;
    op.content = editedContent(title, text, m_snapshot->orvaneId ? attachmentIds : QStringList());
    return perform(QStringLiteral("已新增") + itemKindLabel(*k), op);
}

bool TaskEditController::editItem(const QString &itemId, const QString &title, const QString &text,
                                  const QStringList &attachmentIds)
{
    const auto found = item(itemId);
    if (!found || !canEditItems() || m_busy)
        return false;
    if (const auto error = orvane::contentError(text, false)) {
        refuse(*error);
        return false;
    }
    // A task sent to friends has no attachment field: its items keep theirs.
    const TaskContent next =
        editedContent(title, text, m_snapshot->orvaneId ? attachmentIds : found->content.attachments);
    if (sameContent(found->content, next))
        return false; // nothing changed: a new version would void every confirmation for nothing
    Operation op;
    op.kind = OpKind::edit;
    op.itemId = itemId;
    op.content = next;
    // Sends the version of the item the user was editing, so a change made by someone else in the
    // meantime can be reported as a conflict instead of being overwritten.
    op.expectedVersion = found->currentVersion;
    return perform(QStringLiteral("条目内容已更新（旧确认已按规则失效）"), op);
}

// The final confirmation can't be removed this way. No local row is taken out: the item disappears
// when the answer is adopted.
bool TaskEditController::deleteItem(const QString &itemId)
{
    const auto found = item(itemId);
    if (!found || !canEditItems() || found->kind == ItemKind::finalConfirmation)
        return false;
    Operation op;
    op.kind = OpKind::remove;
    op.itemId = itemId;
    return perform(QStringLiteral("条目已删除（历史保留）"), op);
}

// Moves an item by one place within its own group; `delta` must be -1 or 1, and a move past either
// end is refused.
bool TaskEditController::moveItem(const QString &itemId, int delta)
{
    const auto found = item(itemId);
    if (!found || !canEditItems() || found->kind == ItemKind::finalConfirmation || (delta != -1 && delta != 1))
        return false;
    const QList<TaskItemView> items = group(found->kind);
    const QStringList ids = idsOf(items);
    const qsizetype at = ids.indexOf(itemId);
    if (at < 0 || at + delta < 0 || at + delta >= ids.size())
        return false;
    // After the removal, the index `at + delta` is the wanted place in both directions. Moving b
    // down in [a, b, c]: at is 1, removal leaves [a, c], insertion at 2 gives [a, c, b].
    QStringList order = ids;
    order.removeAt(at);
    order.insert(at + delta, itemId);
    Operation op;
    op.kind = OpKind::move;
    op.itemId = itemId;
    op.itemKind = found->kind;
    op.ids = order;
    // Must be worked out before the reorder, while edges and order still belong together. Against
    // the new order the same edges would no longer read as one chain.
    op.wasSequential = flowOfItems(items) == ItemFlowMode::sequential;
    return perform(QStringLiteral("顺序已调整"), op);
}

// Offers the other items of the same group as candidates; the item itself is left out because it
// can't wait for itself. The sheet also receives the items that depend on this one. A candidate is
// labelled by its title, or by its text when the title is missing or blank.
void TaskEditController::openDependencySheet(const QString &itemId)
{
    const auto found = item(itemId);
    if (!found || m_busy || !canEditItems() || found->kind == ItemKind::finalConfirmation)
        return;
    const QList<TaskItemView> items = group(found->kind);
    QList<DependencyCandidate> candidates;
    for (const TaskItemView &i : items) {
        if (i.id == itemId)
            continue;
        const QString t = i.content.title ? i.content.title->trimmed() : QString();
        candidates.append({i.id, t.isEmpty() ? i.content.text : t});
    }
    m_dependencySheet.begin(itemId, candidates, dependentsOf(itemId, dependenciesOf(items)), IdSet(found->dependsOn));
}

// An unchanged choice returns false without a request. An empty list is valid and removes the
// item's dependencies.
bool TaskEditController::setDependencies(const QString &itemId, const QStringList &picked)
{
    const auto found = item(itemId);
    if (!found || !canEditItems())
        return false;
    if (!dependenciesDiffer(found->dependsOn, picked))
        return false;
    Operation op;
    op.kind = OpKind::dependencies;
    op.itemId = itemId;
    op.ids = picked;
    return perform(picked.isEmpty() ? QStringLiteral("已设为并行") : QStringLiteral("依赖已更新"), op);
}

bool TaskEditController::setFlow(int kind, int mode)
{
    const auto k = draft_group::kindOfGroup(kind);
    // The range is checked before the cast, since `mode` comes in as a plain integer and a value
    // outside 0 to 2 would match no branch below.
    if (!k || mode < 0 || mode > 2 || m_busy || !canEditItems() || !hasFlow(*k))
        return false;
    const auto chosen = static_cast<ItemFlowMode>(mode);
    if (chosen == ItemFlowMode::custom) {
        // Nothing is sent: the stored dependencies stay and the step tags become adjustable.
        m_customFlowKinds.insert(static_cast<int>(*k));
        publish();
        return true;
    }
    // The custom choice is forgotten before sending. If it stayed, a group whose edges have all
    // been removed would still be shown as custom.
    m_customFlowKinds.remove(static_cast<int>(*k));
    publish();
    Operation op;
    op.kind = OpKind::flow;
    op.itemKind = *k;
    op.ids = idsOf(group(*k));
    op.mode = chosen;
    return perform(
        chosen == ItemFlowMode::parallel ? QStringLiteral("已改为同时进行") : QStringLiteral("已改为依次进行"), op);
}

// ---- running operations -----------------------------------------------------

bool TaskEditController::perform(const QString &label, Operation op)
{
    // Both flags are needed. A failed body clears `m_busy` before it waits for the reload, while
    // `m_running` belongs to the whole action, so a new operation can't start on a snapshot that
    // is about to be replaced.
    if (m_busy || m_running.busy() || !m_snapshot)
        return false;
    m_busy = true;
    m_busyLabel = label;
    // Cleared so that a partial answer left from an earlier operation isn't taken for progress of
    // this one.
    m_chainAnswer.reset();
    publish();
    return runAction(m_running, this, &TaskEditController::performBody, label, std::move(op));
}

// Runs one operation and settles its outcome. The busy flag is cleared before `publish`, because
// the rows and the status signal are computed from it.
QCoro::Task<> TaskEditController::performBody(QString label, Operation op)
{
    QPointer<TaskEditController> self(this);
    auto repository = ref().read(taskRepositoryProvider);
    std::optional<ApiException> failure;
    TaskSnapshot result;
    try {
        auto running = runOperation(repository, op);
        result = co_await running;
    } catch (const ApiException &e) {
        failure = e;
    }
    if (!self || !self->mounted())
        co_return;
    self->m_busy = false;
    self->m_busyLabel.clear();
    if (!failure) {
        self->m_chainAnswer.reset();
        self->m_conflictNotice.clear();
        self->adopt(result);
        self->publish();
        self->invalidateDerived();
        co_return;
    }
    // A chain that failed midway left the service changed by the steps that
    // were answered: the page shows what the service holds, never its old copy.
    const bool partial = self->m_chainAnswer.has_value();
    // `m_chainAnswer` is set in `move` and `applyEdges` alone, so a failed add, edit, remove or
    // single dependency change is not partial. Example: the reorder is answered and the first
    // clearing fails; the reordered task is adopted here, then the reload confirms it.
    if (partial) {
        self->adopt(*self->m_chainAnswer);
        self->m_chainAnswer.reset();
        self->invalidateDerived();
    }
    if (failure->isVersionConflict())
        self->m_conflictNotice = conflictText;
    self->publish();
    self->reportFailure(QStringLiteral("任务编辑操作失败：%1 code=%2").arg(label, failure->code()), *failure);
    // A partial chain is reloaded whatever the error code was. Other failures, such as a lost
    // connection on a single call, keep the current snapshot.
    if (partial || failure->isVersionConflict() || failure->isPermissionDenied() || failure->isGateBlocked())
        co_await self->reloadSnapshot();
}

// Translates an operation into repository calls and returns the last answer. Exceptions pass
// through to `performBody`, which handles them for all kinds.
QCoro::Task<TaskSnapshot> TaskEditController::runOperation(std::shared_ptr<TaskRepository> repository, Operation op)
{
    QPointer<TaskEditController> self(this);
    const QString taskId = m_taskId;
    TaskSnapshot answer;
    switch (op.kind) {
    case OpKind::add: {
        auto sending = repository->addItem(taskId, op.content, op.itemKind);
        answer = co_await sending;
        break;
    }
    case OpKind::edit: {
        auto sending = repository->editItem(taskId, op.itemId, op.content, op.expectedVersion);
        answer = co_await sending;
        break;
    }
    case OpKind::remove: {
        auto sending = repository->deleteItem(taskId, op.itemId);
        answer = co_await sending;
        break;
    }
    case OpKind::dependencies: {
        auto sending = repository->setDependencies(taskId, op.itemId, op.ids);
        answer = co_await sending;
        break;
    }
    case OpKind::move: {
        auto sending = repository->reorder(taskId, op.ids, op.itemKind);
        answer = co_await sending;
        // The answer is returned unused when the controller is gone; `performBody` tests its own
        // guarded pointer and drops it.
        if (!self)
            co_return answer;
        // Recorded before the dependency calls begin, so a failure among them still leaves the
        // page with the new order the service has accepted.
        self->m_chainAnswer = answer;
        if (op.wasSequential) {
            // The chain follows the new order.
            auto chaining = self->applyEdges(repository, answer, op.ids, ItemFlowMode::sequential);
            answer = co_await chaining;
        }
        break;
    }
    case OpKind::flow: {
        if (!m_snapshot)
            co_return answer;
        auto chaining = applyEdges(repository, *m_snapshot, op.ids, op.mode);
        answer = co_await chaining;
        break;
    }
    }
    co_return answer;
}

// Brings the group's dependencies to the chosen mode, one call per item that needs it. The
// parameters are values, not references, because they are used after each wait, when the caller's
// snapshot may have been replaced.
QCoro::Task<TaskSnapshot> TaskEditController::applyEdges(std::shared_ptr<TaskRepository> repository,
                                                         TaskSnapshot snapshot, QStringList ids, ItemFlowMode mode)
{
    QPointer<TaskEditController> self(this);
    const QString taskId = m_taskId;
    // Limited to the ids of the group. The whole target is worked out from the starting state,
    // before the first call changes anything.
    DependencyMap current;
    for (const QString &id : ids)
        current.set(id, IdSet(dependsOnIn(snapshot, id)));
    const DependencyMap target = edgesForFlow(mode, ids, current);
    TaskSnapshot latest = snapshot;
    // Clearing first: no intermediate state holds two items waiting for each other.
    for (const QString &id : ids) {
        const QStringList now = dependsOnIn(latest, id);
        if (now.isEmpty() || !dependenciesDiffer(now, target.of(id).toList()))
            continue;
        auto clearing = repository->setDependencies(taskId, id, QStringList());
        latest = co_await clearing;
        if (!self)
            co_return latest;
        // Updated after each answered step, so a failure at step three leaves the state after step
        // two for `performBody` to adopt.
        self->m_chainAnswer = latest;
    }
    // Compares with the latest answer, not the starting snapshot. An item whose target is empty
    // was finished by the first pass and is skipped here.
    for (const QString &id : ids) {
        const QStringList want = target.of(id).toList();
        if (!dependenciesDiffer(dependsOnIn(latest, id), want))
            continue;
        auto setting = repository->setDependencies(taskId, id, want);
        latest = co_await setting;
        if (!self)
            co_return latest;
        self->m_chainAnswer = latest;
    }
    co_return latest;
}

// ---- publishing -------------------------------------------------------------

void TaskEditController::publish()
{
    if (m_snapshot) {
        const bool canEdit = canEditItems();
        for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
            const QList<TaskItemView> items = group(kind);
            const bool flow = hasFlow(kind);
            const ItemFlowMode mode = flow ? flowOfItems(items) : ItemFlowMode::parallel;
            const QStringList ids = idsOf(items);
            const QHash<QString, int> steps = flowSteps(ids, dependenciesOf(items));
            std::vector<TileRow> rows;
            for (int i = 0; i < items.size(); ++i) {
                const TaskItemView &it = items[i];
                TileRow r;
                r.itemId = it.id;
                r.kind = static_cast<int>(kind);
                r.itemTitle = it.content.title ? it.content.title->trimmed() : QString();
                r.itemText = it.content.text;
                r.version = it.currentVersion;
                r.edited = it.edited;
                r.confirmCount = static_cast<int>(it.activeConfirmations.size());
                QStringList names;
                for (const ConfirmationView &c : it.activeConfirmations)
                    names.append(c.displayName);
                r.confirmers = names.join(QStringLiteral("、"));
                // The last remaining action can't be deleted, while a sole precondition can: with
                // one item in each group the flag is false for the action and true for the
                // precondition.
                r.deletable = !(kind == ItemKind::action && items.size() == 1);
                r.hasDelete = true;
                r.hasMoveUp = i > 0;
                r.hasMoveDown = i + 1 < items.size();
                // Step tags appear when the group has at least two items and isn't parallel; in a
                // parallel group the numbers would say nothing.
                r.tag.shown = flow && mode != ItemFlowMode::parallel;
                r.tag.editable = mode == ItemFlowMode::custom;
                r.tag.step = steps.value(it.id, 1);
                // Counts the items sharing this step, the item itself included. With steps a=1,
                // b=1, c=2 the count is 2 for a and b, and 1 for c. An item without a computed
                // step counts as step 1, as in the line above.
                r.tag.sameStepCount = static_cast<int>(std::count_if(
                    ids.begin(), ids.end(), [&](const QString &id) { return steps.value(id, 1) == r.tag.step; }));
                // The names of the items waited for are filled in for a custom flow only. A
                // dependency id that isn't in the task is skipped.
                if (r.tag.shown && mode == ItemFlowMode::custom) {
                    QStringList after;
                    for (const QString &dep : it.dependsOn) {
                        if (const auto target = m_snapshot->itemById(dep))
                            after.append(stepLabel(target->content));
                    }
                    r.tag.after = after;
                }
                // Depends on the busy state, which is why the rows must be published again when an
                // operation starts and when it ends.
                r.tagAdjustable = r.tag.shown && mode == ItemFlowMode::custom && canEdit && !m_busy;
                if (m_snapshot->orvaneId)
                    r.attachments = attachments::AttachmentList::of(m_snapshot->attachmentsFor(it.content.attachments));
                rows.push_back(std::move(r));
            }
            (kind == ItemKind::precondition ? m_preconditionRows : m_actionRows).apply(std::move(rows));
        }
        // Holds one row or none. Applying the empty list matters too: it removes the row when a
        // new snapshot has no final confirmation.
        std::vector<TileRow> finals;
        if (const auto final = m_snapshot->finalConfirmation()) {
            // The step, move and delete fields aren't set, since this item has no place in an
            // order and `deleteItem` and `moveItem` refuse it.
            TileRow r;
            r.itemId = final->id;
            r.kind = static_cast<int>(ItemKind::finalConfirmation);
            r.itemTitle = final->content.title ? final->content.title->trimmed() : QString();
            r.itemText = final->content.text;
            r.version = final->currentVersion;
            r.edited = final->edited;
            r.confirmCount = static_cast<int>(final->activeConfirmations.size());
            QStringList names;
            for (const ConfirmationView &c : final->activeConfirmations)
                names.append(c.displayName);
            r.confirmers = names.join(QStringLiteral("、"));
            r.isFinal = true;
            if (m_snapshot->orvaneId)
                r.attachments = attachments::AttachmentList::of(m_snapshot->attachmentsFor(final->content.attachments));
            finals.push_back(std::move(r));
        }
        m_finalRows.apply(std::move(finals));
    }
    // Collects the values behind each signal into groups, so that typing a title, for example,
    // emits `headerChanged` without making the member or item bindings update.
    Shown now;
    now.task = {ready(),         taskId(),       serverTitle(),        attachmentScope(),
                canEditTasks(),  canEditItems(), canChangeAssignees(), urgent(),
                priorityLabel(), sourceLabel(),  frozenNotice()};
    now.header = {title(), description(), headerDirty(), conflictNotice()};
    now.members = {membersLoading(), membersError(), assigneeSubtitle(), assigneeValue()};
    now.items = {preconditionHasFlow(), actionHasFlow(), preconditionFlow(), actionFlow(),
                 preconditionCount(),   actionCount(),   hasFinal()};
    now.status = {busy(), busyLabel()};
    // The new state is stored before the first signal goes out. A slot that leads back into
    // `publish` then compares with current values and doesn't emit the same change again.
    const Shown before = std::exchange(m_shown, now);
    if (now.task != before.task)
        emit taskChanged();
    if (now.header != before.header)
        emit headerChanged();
    if (now.members != before.members)
        emit membersChanged();
    if (now.items != before.items)
        emit itemsChanged();
    if (now.status != before.status)
        emit statusChanged();
    // Sent on each publish, even when no group differs, because the contents of the rows aren't
    // part of the comparison above.
    emit changed();
}

// Makes the controller's provider known to the registry passed in.
void registerTaskEditProviders(ProviderRegistry &registry)
{
    registry.add(taskEditProvider);
}

} // namespace orvane
