/*
 * Keeps one paged task list current from three sources: pages fetched from the service, a cached
 * first page, and realtime events. After build, changes go through publish, which numbers the
 * state, keeps it in m_latest and hands it to the notifier; the changed signal then brings the row
 * model into line. Code resuming after a fetch starts from the current value, since events may
 * have altered the list during the wait. A generation number discards overtaken refetches, and
 * m_removedDuringFetch stops a page from bringing back a deleted row.
 */
#include "features/tasks/api/task_list_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/domain/task_realtime_apply.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace orvane {

// The exception must be rethrown to learn its type. The pointer must not be null; callers pass
// std::current_exception() from inside a catch block.
ApiException unexpectedFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e;
    } catch (...) {
    }
    return ApiException(QStringLiteral("CLIENT_UNEXPECTED"), describeException(error));
}

TaskListController::TaskListController()
    : m_rows([](const TaskListItem &r) { return r.id; },
             {{"taskId", [](const TaskListItem &r) { return QVariant(r.id); }},
              {"title", [](const TaskListItem &r) { return QVariant(r.title); }},
              {"description", [](const TaskListItem &r) { return QVariant(r.description); }},
              {"orvaneName", [](const TaskListItem &r) { return QVariant(r.orvaneName.value_or(QString())); }},
              {"status", [](const TaskListItem &r) { return QVariant(executionStatusLabel(r.executionStatus)); }},
              {"urgent", [](const TaskListItem &r) { return QVariant(r.isActiveUrgent()); }},
              {"cancelled", [](const TaskListItem &r) { return QVariant(r.isCancelled()); }},
              {"actionsConfirmed", [](const TaskListItem &r) { return QVariant(r.counts.actionsConfirmed); }},
              {"actionsTotal", [](const TaskListItem &r) { return QVariant(r.counts.actionsTotal); }}})
{
    // The narrower signals go out before the early return, so they also fire when the rows were
    // patched directly.
    connect(this, &NotifierObject::changed, this, [this] {
        announceConcerns();
        // A realtime patch has already put its row into the model.
        if (m_rowsPatched)
            return;
        if (const TaskListState *s = value())
            m_rows.apply(std::vector<TaskListItem>(s->items.begin(), s->items.end()));
    });
}

TaskListController::~TaskListController() = default;

void TaskListController::announceConcerns()
{
    const Shown now{syncing(), softError(), loadingMore(), hasMore()};
    // The new values are stored before any signal is emitted, so a slot that causes another
    // publish compares against them and does not announce the same change twice.
    const Shown before = std::exchange(m_shown, now);
    if (now.syncing != before.syncing || now.softError != before.softError)
        emit syncChanged();
    if (now.loadingMore != before.loadingMore || now.hasMore != before.hasMore)
        emit pagingChanged();
}

// The pointer refers to storage that publish() overwrites, so callers copy the state before
// publishing. m_latest wins over the notifier's state because build fills it before its own result
// has been delivered.
const TaskListState *TaskListController::value() const
{
    if (m_latest)
        return &*m_latest;
    return state().hasValue() ? &state().value() : nullptr;
}

QString TaskListController::softError() const
{
    const TaskListState *s = value();
    return s && s->softError ? s->softError->userMessage() : QString();
}

void TaskListController::publish(TaskListState next)
{
    if (!mounted())
        return;
    next.revision = ++m_revision;
    // Set before setData, so that handlers of the change already read the new state through
    // value().
    m_latest = next;
    setData(std::move(next));
}

// No cursor means the first page. The kMyAllOrvanes marker selects the user's own list across
// spaces, where m_query.view is not used. After the wait only locals are touched, so the
// controller may be gone by then.
QCoro::Task<TaskListPage> TaskListController::fetch(std::optional<QString> cursor)
{
    const auto repository = m_repository;
    if (m_query.orvaneId == kMyAllOrvanes) {
        TaskRepository::MyListOptions options;
        options.limit = pageSize;
        options.cursor = cursor;
        TaskListPage page = co_await repository->listMy(options);
        co_return page;
    }
    TaskRepository::ListOptions options;
    options.limit = pageSize;
    options.cursor = cursor;
    TaskListPage page = co_await repository->list(m_query.orvaneId, m_query.view, options);
    co_return page;
}

// Uses the same limit as fetch() and no cursor, so it looks for the first page that fetch() would
// request. None means build has to wait for the service.
std::optional<TaskListPage> TaskListController::peek() const
{
    const auto repository = m_repository;
    const TaskListQuery query = m_query;
    return peekSafely([&]() -> std::optional<TaskListPage> {
        if (query.orvaneId == kMyAllOrvanes) {
            TaskRepository::MyListOptions options;
            options.limit = pageSize;
            return repository->peekListMy(options);
        }
        TaskRepository::ListOptions options;
        options.limit = pageSize;
        return repository->peekList(query.orvaneId, query.view, options);
    });
}

QCoro::Task<TaskListState> TaskListController::build(Ref ref, TaskListQuery query)
{
    m_query = query;
    (void)ref.watch(sessionUserIdProvider);
    m_repository = ref.watch(taskRepositoryProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    // The old subscription is dropped first, so a rebuild does not handle events twice and a
    // missing service leaves none behind.
    m_events = EventSubscription();
    if (service)
        m_events = service->taskEvents().listen([this](const RealtimeTaskEvent &e) { onRealtimeEvent(e); });
    // The event callback holds a bare this, so it must not outlive the controller's use; the
    // pending debounced refresh ends here too.
    ref.onDispose([this] {
        m_events = EventSubscription();
        m_debounce.reset();
    });

    // A cached page is shown at once and then checked against the service without blocking the
    // page.
    if (const auto cached = peek()) {
        TaskListState s;
        s.items = cached->items;
        s.nextCursor = cached->nextCursor;
        s.revision = ++m_revision;
        m_latest = s;
        QPointer<TaskListController> self(this);
        // The zero timer fires in a later turn of the event loop, letting build deliver its state
        // before the refresh publishes over it.
        QTimer::singleShot(0, this, [self] {
            if (self && self->mounted() && self->value())
                spawnDetached(self, self->silentRefresh(), "refresh the task list");
        });
        co_return s;
    }
    QPointer<TaskListController> self(this);
    // Makes any refetch still waiting from before this build discard its answer.
    ++m_generation;
    m_removedDuringFetch.clear();
    TaskListPage page = co_await fetch(std::nullopt);
    if (!self)
        co_return TaskListState();
    TaskListState s;
    s.items = page.items;
    s.nextCursor = page.nextCursor;
    s.revision = ++self->m_revision;
    self->m_latest = s;
    co_return s;
}

QCoro::Task<> TaskListController::refresh()
{
    co_await refetch(true);
}

QCoro::Task<> TaskListController::silentRefresh()
{
    co_await refetch(false);
}

// Fetches the first page only, so rows that loadMore added beyond it drop out and paging starts
// again from the new cursor. A loud run clears the old error line at the start and throws on
// failure; a silent one reports failure only through softError.
QCoro::Task<> TaskListController::refetch(bool loud)
{
    QPointer<TaskListController> self(this);
    if (!mounted())
        co_return;
    // With nothing loaded there are no rows to keep, so the whole build runs again.
    if (!value()) {
        ref().invalidateSelf();
        co_return;
    }
    TaskListState syncing = *value();
    syncing.syncing = true;
    if (loud)
        syncing.softError.reset();
    publish(std::move(syncing));
    // Each run remembers its own number. If run 4 starts while run 3 waits, run 3 finds 4 on
    // return and leaves, and run 4 ends the sync.
    const quint64 generation = ++m_generation;
    // Deletions from here on are collected for the page about to be requested.
    m_removedDuringFetch.clear();
    std::optional<TaskListPage> answer;
    std::optional<ApiException> failure;
    try {
        TaskListPage page = co_await fetch(std::nullopt);
        answer = std::move(page);
    } catch (const ApiException &error) {
        failure = error;
    } catch (...) {
        // Anything else still ends the sync: the rows stay with the failure line.
        failure = unexpectedFailure(std::current_exception());
    }
    // Covers both outcomes: an overtaken or orphaned run changes nothing and does not throw, even
    // when it failed and was loud.
    if (!self || !self->mounted() || generation != self->m_generation)
        co_return;
    if (answer) {
        const TaskListPage &page = *answer;
        // Into the list as it is now: a row patched by a later event than the
        // page knew of stays, a row removed meanwhile stays removed.
        TaskListState next = *self->value();
        QHash<QString, TaskListItem> shown;
        for (const TaskListItem &row : next.items)
            shown.insert(row.id, row);
        QList<TaskListItem> rows;
        rows.reserve(page.items.size());
        for (const TaskListItem &row : page.items) {
            if (self->m_removedDuringFetch.contains(row.id))
                continue;
            const auto it = shown.constFind(row.id);
            // Only a strictly higher version keeps the shown row: 7 beats the page's 6, but at 7
            // against 7 the page's row is taken, which brings in the service's counts.
            rows.append(it != shown.constEnd() && it->taskVersion > row.taskVersion ? *it : row);
        }
        next.items = std::move(rows);
        next.nextCursor = page.nextCursor;
        next.loadingMore = false;
        next.syncing = false;
        next.softError.reset();
        self->publish(std::move(next));
    } else {
        const ApiException &error = *failure;
        AppLogger::instance().warn(loud ? QStringLiteral("刷新任务列表失败") : QStringLiteral("实时同步任务列表失败"),
                                   error.toString());
        TaskListState next = *self->value();
        next.syncing = false;
        next.softError = error;
        self->publish(std::move(next));
        // Thrown after publishing, so the rows and the error line are already in place when the
        // caller catches it.
        if (loud)
            throw error;
    }
}

QCoro::Task<> TaskListController::loadMore()
{
    QPointer<TaskListController> self(this);
    const TaskListState *s = value();
    // The loadingMore check keeps a second call from fetching the same page twice; a missing
    // cursor means the end of the list.
    if (!mounted() || !s || s->loadingMore || !s->nextCursor)
        co_return;
    TaskListState busy = *s;
    busy.loadingMore = true;
    busy.softError.reset();
    // Copied out before publish, which moves busy away and overwrites the state s points to.
    const std::optional<QString> cursor = busy.nextCursor;
    publish(std::move(busy));
    try {
        TaskListPage page = co_await fetch(cursor);
        if (!self || !self->mounted())
            co_return;
        TaskListState next = *self->value();
        // Pages can overlap when the list shifts between requests. With A, B shown and B, C
        // arriving, only C is appended; rows deleted meanwhile are skipped as well.
        QSet<QString> listed;
        for (const TaskListItem &row : next.items)
            listed.insert(row.id);
        for (const TaskListItem &row : page.items)
            if (!listed.contains(row.id) && !self->m_removedDuringFetch.contains(row.id))
                next.items.append(row);
        next.nextCursor = page.nextCursor;
        next.loadingMore = false;
        next.syncing = false;
        self->publish(std::move(next));
    } catch (...) {
        // nextCursor stays as it was, so the next call tries the same page again. The failure is
        // shown through softError and not thrown.
        if (!self || !self->mounted())
            co_return;
        const ApiException error = unexpectedFailure(std::current_exception());
        AppLogger::instance().warn(QStringLiteral("加载更多任务失败"), error.toString());
        TaskListState next = *self->value();
        next.loadingMore = false;
        next.softError = error;
        self->publish(std::move(next));
    }
}

// Gathers a burst of events into one silent refresh. The timer is created on first use and again
// after disposal has reset it.
void TaskListController::scheduleRefetch()
{
    if (!m_debounce) {
        m_debounce = Clock::instance().createTimer();
        m_debounce->setSingleShot(true);
        QPointer<TaskListController> self(this);
        m_debounce->setCallback([self] {
            if (self && self->mounted())
                spawnDetached(self, self->silentRefresh(), "refresh the task list");
        });
    }
    m_debounce->start(debounceMs);
}

// The caller must already have changed m_rows. The flag makes the changed handler skip the full
// apply, which works only while changed is emitted inside publish.
void TaskListController::publishPatched(TaskListState next)
{
    m_rowsPatched = true;
    publish(std::move(next));
    m_rowsPatched = false;
}

namespace {

// Events that change an item's confirmations or the items themselves: the
// row's counts follow only from the service's page.
bool changesRowCounts(const QString &type)
{
    return type == QLatin1String("ITEM_CONFIRMED") || type == QLatin1String("ITEM_CONFIRMATION_REVOKED") ||
           type == QLatin1String("ITEM_MODIFIED") || type == QLatin1String("ITEM_ADDED") ||
           type == QLatin1String("ITEM_REMOVED");
}

} // namespace

void TaskListController::onRealtimeEvent(const RealtimeTaskEvent &event)
{
    if (!mounted())
        return;
    if (m_query.orvaneId != kMyAllOrvanes && event.orvaneId != m_query.orvaneId)
        return;
    const TaskListState *s = value();
    if (!s)
        return;
    // Handled before the row lookup, because such an event calls for a new page whether or not its
    // task is listed.
    if (isStructuralListEvent(event.type)) {
        scheduleRefetch();
        return;
    }
    qsizetype index = -1;
    for (qsizetype i = 0; i < s->items.size(); ++i)
        if (s->items.at(i).id == event.taskId) {
            index = i;
            break;
        }
    // Noted even when the row is not shown, because a page still on its way may contain it.
    if (event.type == QLatin1String("TASK_DELETED"))
        m_removedDuringFetch.insert(event.taskId);
    if (index < 0)
        return;
    TaskListState next = *s;
    if (event.type == QLatin1String("TASK_DELETED")) {
        next.items.removeAt(index);
        m_rows.remove(event.taskId);
        publishPatched(std::move(next));
        return;
    }
    const auto row = applyTaskEventToListItem(s->items.at(index), event);
    // The event could not be turned into a new row, so the page is fetched again and the old row
    // stays until then.
    if (!row) {
        scheduleRefetch();
        return;
    }
    // The patched row is still shown now, and the refetch brings the right counts later. Events
    // with a sequence below 1 are patched without this refetch.
    if (event.sequence >= 1 && changesRowCounts(event.type))
        scheduleRefetch();
    next.items[index] = *row;
    m_rows.replace(*row);
    publishPatched(std::move(next));
}

} // namespace orvane
