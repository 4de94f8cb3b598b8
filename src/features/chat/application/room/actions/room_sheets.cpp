/*
 * Supplies the rows and controllers behind the room's sheets: picking a task, listing and lifting
 * hall mutes, and the conversation's settings. Plain functions turn domain objects into display
 * rows, and the two controllers hold the loaded data and hand those rows to keyed list models.
 * Both controllers show what the repository has cached first and then fetch. Their phase is
 * derived from whether data has ever arrived, so a failed reload does not take away a list already
 * shown. Lifting a mute goes to the service first and then reloads the list.
 */
#include "features/chat/application/room/actions/room_sheets.h"

#include "core/json/api_parsing.h"
#include "core/time/orvane_time.h"
#include "features/chat/application/room/actions/message_menu_rules.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_repository.h"

namespace orvane::chat {

// ---- task picker ----

TaskPickerRow taskPickerRow(const TaskListItem &task, int position)
{
    TaskPickerRow row;
    row.taskId = task.id;
    row.title = task.title;
    row.position = position;
    row.urgent = task.priority == TaskPriority::urgent;
    QString label;
    // Completed is tested before urgent, so a finished urgent task reads as completed in the
    // success tint. row.urgent stays true for it all the same.
    if (task.executionStatus == ExecutionStatus::completed) {
        row.tint = TaskPickerRow::Tint::Success;
        label = QStringLiteral("已完成");
    } else if (row.urgent) {
        row.tint = TaskPickerRow::Tint::Danger;
        label = QStringLiteral("紧急");
    } else {
        row.tint = TaskPickerRow::Tint::Accent;
        label = executionStatusLabel(task.executionStatus);
    }
    const TaskCounts &c = task.counts;
    // The final confirmation counts as one more item, so the total is at least 1. With 2 of 3
    // preconditions, 1 of 4 actions and no final confirmation the line shows 3/8.
    const qint64 confirmed = c.preconditionsConfirmed + c.actionsConfirmed + (c.finalConfirmed ? 1 : 0);
    const qint64 total = c.preconditionsTotal + c.actionsTotal + 1;
    row.line = label + QStringLiteral(" · ") + QString::number(confirmed) + QLatin1Char('/') + QString::number(total) +
               QStringLiteral(" 项已确认");
    return row;
}

QList<TaskListItem> filterTasks(const QList<TaskListItem> &tasks, const QString &query)
{
    // Spaces around the query are ignored and a blank query keeps every task. Matching is by
    // title, is case-sensitive and keeps the order.
    const QString q = query.trimmed();
    if (q.isEmpty())
        return tasks;
    QList<TaskListItem> out;
    for (const TaskListItem &t : tasks) {
        if (t.title.contains(q, Qt::CaseSensitive))
            out.append(t);
    }
    return out;
}

QList<TaskListItem> withoutCancelled(const QList<TaskListItem> &tasks)
{
    QList<TaskListItem> out;
    for (const TaskListItem &t : tasks) {
        if (!t.isCancelled())
            out.append(t);
    }
    return out;
}

QString taskPickerEmptyTitle(const QString &query)
{
    return query.isEmpty() ? QStringLiteral("暂无任务") : QStringLiteral("未找到“") + query + QStringLiteral("”");
}

// Rows are keyed by taskId, so the model can follow a task from one apply to the next. The tint is
// handed out as a number, which the view has to map back.
TaskPickerController::TaskPickerController(std::shared_ptr<TaskRepository> tasks, QString orvaneId, QObject *parent)
    : CachedPicker("load the task picker", "reload the task picker", parent), m_repo(std::move(tasks)),
      m_orvaneId(std::move(orvaneId)),
      m_rows([](const TaskPickerRow &r) { return r.taskId; },
             {{"taskId", [](const TaskPickerRow &r) { return QVariant(r.taskId); }},
              {"title", [](const TaskPickerRow &r) { return QVariant(r.title); }},
              {"line", [](const TaskPickerRow &r) { return QVariant(r.line); }},
              {"tint", [](const TaskPickerRow &r) { return QVariant(int(r.tint)); }},
              {"urgent", [](const TaskPickerRow &r) { return QVariant(r.urgent); }},
              {"position", [](const TaskPickerRow &r) { return QVariant(r.position); }}})
{}

TaskPickerController::Phase TaskPickerController::phase() const
{
    // An error counts only while no tasks are held. Later on, the picker keeps showing the list it
    // has.
    if (!m_tasks)
        return error().isEmpty() ? Phase::Loading : Phase::Error;
    // Goes by the filtered rows, so a query without a match gives Empty too, not only an account
    // without tasks.
    return m_rows.rowCount() == 0 ? Phase::Empty : Phase::List;
}

void TaskPickerController::applyRows()
{
    std::vector<TaskPickerRow> rows;
    if (m_tasks) {
        int i = 0;
        // The position is the place in the filtered list and starts at 0 again with each query.
        for (const TaskListItem &t : filterTasks(*m_tasks, query()))
            rows.push_back(taskPickerRow(t, i++));
    }
    m_rows.apply(rows);
}

// Fills the picker without a request. It returns false when nothing is cached and then leaves
// m_tasks alone; a cached but empty page still counts as an answer.
bool TaskPickerController::takeCached()
{
    TaskListOptions options;
    options.limit = kTaskPickerLimit;
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    const std::optional<TaskListPage> cached =
        peekSafely([repo, id, options] { return repo->peekList(id, TaskView::all, options); });
    if (cached)
        m_tasks = withoutCancelled(cached->items);
    return cached.has_value();
}

QCoro::Task<> TaskPickerController::fetch()
{
    QPointer<TaskPickerController> self(this);
    TaskListOptions options;
    options.limit = kTaskPickerLimit;
    // Own copies of the repository pointer and the id, so the call does not depend on the
    // controller while it waits.
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    const TaskListPage page = co_await repo->list(id, TaskView::all, options);
    // Cut to the limit first and filtered after, so three cancelled tasks in a full page leave
    // three rows fewer than the limit. The rows themselves are built in applyRows.
    if (self)
        self->m_tasks = withoutCancelled(page.items.mid(0, kTaskPickerLimit));
}

// ---- hall mutes ----

HallMuteRow hallMuteRow(const HallMute &mute)
{
    HallMuteRow row;
    row.userId = mute.user.id;
    row.name = mute.user.displayName;
    // No preset becomes an empty string, as the row has no optional value.
    row.avatarPreset = mute.user.avatarPreset.value_or(QString());
    row.until = QStringLiteral("至 ") + OrvaneTime::monthDayMinute(mute.mutedUntil);
    row.confirmText = QStringLiteral("解除 ") + mute.user.displayName + QStringLiteral(" 的禁言？");
    return row;
}

HallMutesController::HallMutesController(std::shared_ptr<ChatRepository> repo, QString orvaneId, QObject *parent)
    : QObject(parent), m_repo(std::move(repo)), m_orvaneId(std::move(orvaneId)),
      m_rows([](const HallMuteRow &r) { return r.userId; },
             {{"userId", [](const HallMuteRow &r) { return QVariant(r.userId); }},
              {"name", [](const HallMuteRow &r) { return QVariant(r.name); }},
              {"avatarPreset", [](const HallMuteRow &r) { return QVariant(r.avatarPreset); }},
              {"until", [](const HallMuteRow &r) { return QVariant(r.until); }},
              {"confirmText", [](const HallMuteRow &r) { return QVariant(r.confirmText); }}})
{}

HallMutesController::Phase HallMutesController::phase() const
{
    // m_failed matters only until a first list has arrived. An empty list is an answer and not a
    // failure.
    if (!m_mutes)
        return m_failed ? Phase::Error : Phase::Loading;
    return m_mutes->isEmpty() ? Phase::Empty : Phase::List;
}

void HallMutesController::start()
{
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    // The cached list fills the sheet at once; the request below goes out in either case and
    // replaces it. With nothing cached the phase stays Loading, so no signal is needed.
    m_mutes = peekSafely([repo, id] { return repo->peekHallMutes(id); });
    if (m_mutes) {
        std::vector<HallMuteRow> rows;
        for (const HallMute &m : *m_mutes)
            rows.push_back(hallMuteRow(m));
        m_rows.apply(rows);
        emit phaseChanged();
    }
    spawnDetached(this, refresh(), "load the hall mutes");
}

QCoro::Task<> HallMutesController::refresh()
{
    QPointer<HallMutesController> self(this);
    // One request at a time. A second call returns at once and does not wait for the result of the
    // first.
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    try {
        const QList<HallMute> mutes = co_await repo->hallMutes(id);
        if (!self)
            co_return;
        self->m_mutes = mutes;
        self->m_failed = false;
        std::vector<HallMuteRow> rows;
        for (const HallMute &m : mutes)
            rows.push_back(hallMuteRow(m));
        self->m_rows.apply(rows);
    } catch (const ApiException &) {
        if (!self)
            co_return;
        // m_mutes is kept, so phase() turns to Error only if no list was ever loaded.
        self->m_failed = true;
    }
    self->m_refreshing = false;
    emit self->phaseChanged();
}

QCoro::Task<> HallMutesController::unmute(QString userId)
{
    QPointer<HallMutesController> self(this);
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    // A failure leaves here before the reload, so the row stays in the list. After a success it
    // goes because the fresh list no longer has it, not by being taken out here.
    co_await repo->unmuteMember(id, userId);
    if (!self)
        co_return;
    co_await self->refresh();
}

void HallMutesController::retry()
{
    // Cleared and announced before the request, so that the error gives way to Loading right away.
    m_failed = false;
    emit phaseChanged();
    spawnDetached(this, refresh(), "reload the hall mutes");
}

bool HallMutesController::unmuteNow(const QString &userId)
{
    // Has its own m_unmuting, apart from m_refreshing, so a reload that is under way does not
    // count as an unmute.
    return runAction(m_unmuting, this, &HallMutesController::unmute, userId);
}

// ---- conversation settings ----

QList<SettingsRow> conversationSettingsRows(const Conversation &conversation, bool pinned)
{
    // The order here is the order in the sheet. The keys tell the rows apart for whoever handles a
    // tap, so they must stay in step with that code.
    QList<SettingsRow> rows;
    SettingsRow pin;
    pin.key = QStringLiteral("chat-pin-toggle");
    pin.title = QStringLiteral("置顶会话");
    pin.subtitle = QStringLiteral("开启后固定在会话列表最上方");
    pin.hasSwitch = true;
    // Comes from the caller, unlike the mute switch, which is read from the conversation.
    pin.on = pinned;
    rows << pin;
    SettingsRow mute;
    mute.key = QStringLiteral("chat-mute-toggle");
    mute.title = QStringLiteral("消息免打扰");
    // Muting means different things: in the hall it keeps messages out of the badge, elsewhere it
    // stops the push messages.
    mute.subtitle = conversation.isHall() ? QStringLiteral("开启后不再计入角标") : QStringLiteral("开启后不再推送消息");
    mute.hasSwitch = true;
    mute.on = conversation.muted;
    rows << mute;
    // Only a conversation with a peer has a profile to show.
    if (conversation.peer) {
        SettingsRow profile;
        profile.key = QStringLiteral("profile");
        profile.title = QStringLiteral("查看资料");
        rows << profile;
    }
    SettingsRow clear;
    clear.key = QStringLiteral("chat-clear-history");
    clear.section = 2;
    clear.title = QStringLiteral("清空聊天记录");
    // The history goes for this account on every device, as the service clears it.
    clear.subtitle = QString::fromUtf8(kClearHistorySubtitle);
    clear.destructive = true;
    rows << clear;
    // Only hall managers get the way to the mute list.
    if (isHallManager(conversation)) {
        SettingsRow mutes;
        mutes.key = QStringLiteral("hall-mutes-entry");
        mutes.section = 3;
        mutes.title = QStringLiteral("禁言名单");
        mutes.subtitle = QStringLiteral("查看与解除大厅禁言");
        rows << mutes;
    }
    return rows;
}

QString settingsSheetTitle(const Conversation &conversation)
{
    return conversation.isHall() ? QStringLiteral("大厅设置") : QStringLiteral("聊天设置");
}

QString clearHistoryConfirmMessage(const Conversation &conversation)
{
    // Says who is not affected: the other members in the hall, the other person elsewhere.
    return QStringLiteral("仅对你隐藏此前消息且不可恢复，") +
           (conversation.isHall() ? QStringLiteral("其他成员") : QStringLiteral("对方")) + QStringLiteral("不受影响。");
}

} // namespace orvane::chat
