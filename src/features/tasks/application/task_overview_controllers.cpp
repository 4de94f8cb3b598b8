/*
 * Loads the task counts, follows one task's timeline and runs task search. Both controllers fetch
 * once in build() and then listen to realtime task events: counts are loaded anew after a short
 * wait, while timeline events are added one by one and fetched only where they cannot be added
 * directly. Coroutines that touch their controller after a co_await hold a QPointer and test it
 * first, since the controller may be gone by then. The timeline's coroutines also read the current
 * state again at that point and change a copy of it, because events may have been added during the
 * wait.
 */
#include "features/tasks/application/task_overview_controllers.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/domain/task_realtime_apply.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <utility>

namespace orvane {

// ---- overview ----

TaskOverviewController::TaskOverviewController()
{
    // A reload carries a new revision even when its numbers are the same. Comparing the four
    // counts with m_shown keeps countsChanged quiet then: 5 tasks reloaded as the same 5 emit
    // nothing, 5 becoming 6 does.
    connect(this, &NotifierObject::changed, this, [this] {
        const TaskOverview now = counts();
        const TaskOverview before = std::exchange(m_shown, now);
        if (now.total != before.total || now.inProgress != before.inProgress || now.notStarted != before.notStarted ||
            now.completed != before.completed)
            emit countsChanged();
    });
}

TimelineController::TimelineController()
{
    connect(this, &NotifierObject::changed, this, [this] {
        // std::exchange stores the current flag and hands back the one last announced. With false
        // stored and syncing() now true the two differ and the signal goes out; a further change
        // with the flag still true is silent.
        if (std::exchange(m_shownSyncing, syncing()) != syncing())
            emit syncChanged();
        if (std::exchange(m_shownLoadingMore, loadingMore()) != loadingMore())
            emit pagingChanged();
    });
}

QCoro::Task<TaskOverviewValue> TaskOverviewController::build(Ref ref, QString key)
{
    m_key = key;
    (void)ref.watch(sessionUserIdProvider);
    m_repository = ref.watch(taskRepositoryProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    // Ends the subscription of an earlier build, and leaves none when there is no realtime
    // service.
    m_events = EventSubscription();
    if (service) {
        m_events = service->taskEvents().listen([this](const RealtimeTaskEvent &e) {
            // Under kMyAllOrvanes events of every orvane count; any other key takes only those
            // carrying its own id.
            if (m_key != kMyAllOrvanes && e.orvaneId != m_key)
                return;
            if (!isOverviewCountEvent(e.type))
                return;
            // One single-shot timer, made on the first counted event, serves the later ones too,
            // so a burst shares it instead of spawning a load per event.
            if (!m_debounce) {
                m_debounce = Clock::instance().createTimer();
                m_debounce->setSingleShot(true);
                QPointer<TaskOverviewController> self(this);
                m_debounce->setCallback([self] {
                    if (self && self->mounted())
                        spawnDetached(self, self->silentRefresh(), "refresh the task overview");
                });
            }
            m_debounce->start(debounceMs);
        });
    }
    // The event handler captures a plain this, so the subscription must not outlast the
    // controller.
    ref.onDispose([this] {
        m_events = EventSubscription();
        m_debounce.reset();
    });
    QPointer<TaskOverviewController> self(this);
    TaskOverview counts = co_await load();
    // Without a controller there is no counter to draw from, so the revision is 0; next() starts
    // at 1.
    co_return self ? self->next(counts) : TaskOverviewValue{counts, 0};
}

// Asks for ready-made counts first and counts listed tasks only when the answer is "not found".
// Works on local copies of the repository and the key, so nothing after a co_await reads the
// controller; the callers check whether it still exists.
QCoro::Task<TaskOverview> TaskOverviewController::load()
{
    const auto repository = m_repository;
    const QString key = m_key;
    std::optional<ApiException> missing;
    try {
        boost::json::object answer;
        if (key == kMyAllOrvanes) {
            boost::json::object mine = co_await repository->myOverview();
            answer = std::move(mine);
        } else {
            boost::json::object one = co_await repository->overview(key);
            answer = std::move(one);
        }
        co_return TaskOverview::fromAnswer(answer);
    } catch (const ApiException &e) {
        // Either sign is enough for the fallback, status 404 or code NOT_FOUND; a 500 with another
        // code goes on to the caller. The fallback stands after the try block because C++ allows
        // no co_await inside a catch handler.
        if (e.httpStatus() != 404 && e.code() != QLatin1String("NOT_FOUND"))
            throw;
        missing = e;
    }
    // No counts resource: count the first pages of the lists, each task once.
    QList<TaskListItem> rows;
    if (key == kMyAllOrvanes) {
        TaskRepository::MyListOptions options;
        options.limit = 100;
        TaskListPage page = co_await repository->listMy(options);
        rows = page.items;
    } else {
        TaskRepository::ListOptions options;
        options.limit = 100;
        TaskListPage mine = co_await repository->list(key, TaskView::mine, options);
        TaskListPage all = co_await repository->list(key, TaskView::all, options);
        // Maps a task id to its index in rows. With mine = A, B and all = B, C, task B is found at
        // index 1 and replaced by the row from the second list, C is appended at index 2, and
        // three tasks are counted.
        QHash<QString, qsizetype> at;
        for (const TaskListItem &r : mine.items) {
            at.insert(r.id, rows.size());
            rows.append(r);
        }
        for (const TaskListItem &r : all.items) {
            const auto it = at.constFind(r.id);
            if (it != at.constEnd()) {
                rows[*it] = r;
            } else {
                at.insert(r.id, rows.size());
                rows.append(r);
            }
        }
    }
    co_return TaskOverview::fromItems(rows);
}

// The reload after realtime events. It never enters the loading state, and on an ApiException the
// shown counts stay and only a warning is logged.
QCoro::Task<> TaskOverviewController::silentRefresh()
{
    QPointer<TaskOverviewController> self(this);
    try {
        const TaskOverview counts = co_await load();
        if (self && self->mounted())
            self->setData(self->next(counts));
    } catch (const ApiException &e) {
        if (self && self->mounted())
            AppLogger::instance().warn(QStringLiteral("同步任务概览失败 orvaneId=") + self->m_key, e.toString(),
                                       std::nullopt, e.requestId());
    }
}

// The reload on request: unlike silentRefresh() it enters the loading state and turns any
// exception into the failure state.
QCoro::Task<> TaskOverviewController::refresh()
{
    QPointer<TaskOverviewController> self(this);
    setLoading();
    try {
        const TaskOverview counts = co_await load();
        if (self && self->mounted())
            self->setData(self->next(counts));
    } catch (...) {
        if (self && self->mounted())
            self->setFailure(std::current_exception());
    }
}

// ---- timeline ----

const TimelineState *TimelineController::value() const
{
    // Null until the first page is in. The pointer leads into the controller's own state, which
    // the next publish() overwrites, so callers copy what they need before they publish or await.
    if (m_latest)
        return &*m_latest;
    return state().hasValue() ? &state().value() : nullptr;
}

void TimelineController::publish(TimelineState next)
{
    if (!mounted())
        return;
    // States compare by revision alone, so one published under its old number would equal its
    // predecessor.
    next.revision = ++m_revision;
    // Set before setData(), because listeners read value(): the handler in the constructor would
    // otherwise still see the old flags.
    m_latest = next;
    setData(std::move(next));
}

QCoro::Task<TimelineState> TimelineController::build(Ref ref, QString taskId)
{
    m_taskId = taskId;
    m_repository = ref.watch(taskRepositoryProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    m_events = EventSubscription();
    if (service) {
        m_events = service->taskEvents().listen([this](const RealtimeTaskEvent &e) {
            if (e.taskId == m_taskId)
                onRealtimeEvent(e);
        });
    }
    ref.onDispose([this] { m_events = EventSubscription(); });
    const auto repository = m_repository;
    QPointer<TimelineController> self(this);
    TimelinePage page = co_await repository->timeline(taskId);
    TimelineState s;
    s.events = mergeTimeline({}, page.events, false);
    s.nextBeforeSequence = page.nextBeforeSequence;
    // Kept before returning, so that an event arriving before the provider has stored the result
    // already finds a list to extend.
    if (self) {
        s.revision = ++self->m_revision;
        self->m_latest = s;
    }
    co_return s;
}

// Decides by sequence number what an event needs. With 7 as the newest held, 7 or lower is
// dropped, 8 is prepended, and 10 shows that 8 and 9 are absent, so everything after 7 is fetched.
// This relies on the list being newest first. An empty list counts as 0, so event 1 is added
// directly.
void TimelineController::onRealtimeEvent(const RealtimeTaskEvent &event)
{
    if (!mounted())
        return;
    const TimelineState *s = value();
    if (!s)
        return;
    const qint64 newest = s->events.isEmpty() ? 0 : s->events.first().sequence;
    if (event.sequence <= newest)
        return;
    if (event.sequence > newest + 1) {
        spawnDetached(this, fillGap(newest), "fill the timeline's gap");
        return;
    }
    // The event is next in sequence but gives no timeline entry, so the newest page is fetched
    // instead.
    const auto entry = timelineEventFromRealtime(event);
    if (!entry) {
        spawnDetached(this, refreshNewest(), "refresh the newest timeline events");
        return;
    }
    TimelineState next = *s;
    next.events.prepend(*entry);
    next.syncing = false;
    next.softError.reset();
    publish(std::move(next));
}

// Fetches the events after the given sequence and merges them into the list. One run at a time: a
// call made while another is waiting returns at once.
QCoro::Task<> TimelineController::fillGap(qint64 after)
{
    QPointer<TimelineController> self(this);
    if (m_fillingGap || !mounted())
        co_return;
    m_fillingGap = true;
    const auto repository = m_repository;
    std::optional<QList<TimelineEvent>> fetched;
    try {
        QList<TimelineEvent> events = co_await repository->eventsAfter(m_taskId, after);
        fetched = std::move(events);
    } catch (...) {
    }
    if (!self)
        co_return;
    // Cleared before the mounted check, so no exit of a living controller leaves the flag set and
    // blocks later runs.
    self->m_fillingGap = false;
    if (!self->mounted())
        co_return;
    // Unset means the request failed, which is not the same as an empty list of events. The newest
    // page is tried then, and that path records its own failure in softError.
    if (!fetched) {
        co_await self->refreshNewest();
        co_return;
    }
    const TimelineState *s = self->value();
    if (!s)
        co_return;
    TimelineState next = *s;
    next.events = mergeTimeline(s->events, std::move(*fetched), true);
    next.syncing = false;
    next.softError.reset();
    self->publish(std::move(next));
}

QCoro::Task<> TimelineController::refreshNewest()
{
    QPointer<TimelineController> self(this);
    if (!mounted() || !value())
        co_return;
    TimelineState busy = *value();
    busy.syncing = true;
    busy.softError.reset();
    publish(std::move(busy));
    // Numbers the runs so that only the latest may publish. If run 1 is still waiting when run 2
    // starts, the counter stands at 2 and the answer to run 1 is dropped, whichever comes first.
    const quint64 generation = ++m_newestGeneration;
    const auto repository = m_repository;
    std::optional<TimelinePage> page;
    std::optional<ApiException> failure;
    try {
        TimelinePage p = co_await repository->timeline(m_taskId);
        page = std::move(p);
    } catch (const ApiException &e) {
        failure = e;
    }
    if (!self || !self->mounted() || generation != self->m_newestGeneration || !self->value())
        co_return;
    // Into what is held now: events applied while the page was out stay.
    TimelineState next = *self->value();
    next.syncing = false;
    if (page) {
        QSet<qint64> onPage;
        for (const TimelineEvent &e : page->events)
            onPage.insert(e.sequence);
        // Tells whose paging cursor is right. If 11 to 50 are held and the page brings 31 to 50,
        // then 11 to 30 came from older pages and the held cursor, which continues below them,
        // must stay. Taking the page's cursor would load those events again. If nothing older is
        // held, the page's cursor applies.
        bool keptOlder = false;
        const qint64 oldestOnPage = page->events.isEmpty()
                                        ? 0
                                        : std::min_element(page->events.begin(), page->events.end(),
                                                           [](const TimelineEvent &a, const TimelineEvent &b) {
                                                               return a.sequence < b.sequence;
                                                           })
                                              ->sequence;
        for (const TimelineEvent &e : next.events)
            if (!onPage.contains(e.sequence) && e.sequence < oldestOnPage)
                keptOlder = true;
        next.events = mergeTimeline(next.events, page->events, false);
        if (!keptOlder)
            next.nextBeforeSequence = page->nextBeforeSequence;
        next.loadingMore = false;
        next.softError.reset();
    } else {
        // Only an ApiException leads here, so failure is set; other exceptions leave the
        // coroutine. The events stay on show beside the soft error.
        AppLogger::instance().warn(QStringLiteral("同步时间轴失败 taskId=") + self->m_taskId, failure->toString(),
                                   std::nullopt, failure->requestId());
        next.softError = failure;
    }
    self->publish(std::move(next));
}

// Appends the next older page. Does nothing while one is being loaded, before the first load, or
// when there is no cursor because the oldest page is already held.
QCoro::Task<> TimelineController::loadMore()
{
    QPointer<TimelineController> self(this);
    const TimelineState *s = value();
    if (!mounted() || !s || s->loadingMore || !s->nextBeforeSequence)
        co_return;
    // Copied before publish(), which overwrites the state s points to.
    TimelineState busy = *s;
    busy.loadingMore = true;
    busy.softError.reset();
    const qint64 before = *busy.nextBeforeSequence;
    publish(std::move(busy));
    const auto repository = m_repository;
    std::optional<TimelinePage> page;
    std::optional<ApiException> failure;
    try {
        TimelinePage p = co_await repository->timeline(m_taskId, before);
        page = std::move(p);
    } catch (const ApiException &e) {
        failure = e;
    }
    if (!self || !self->mounted() || !self->value())
        co_return;
    TimelineState next = *self->value();
    next.loadingMore = false;
    if (page) {
        next.events = mergeTimeline(next.events, page->events, true);
        // An unset cursor ends the paging. After a failure the old cursor stays, so the next call
        // asks for the same page again.
        next.nextBeforeSequence = page->nextBeforeSequence;
        next.syncing = false;
    } else {
        AppLogger::instance().warn(QStringLiteral("加载更早时间轴失败 taskId=") + self->m_taskId, failure->toString(),
                                   std::nullopt, failure->requestId());
        next.softError = failure;
    }
    self->publish(std::move(next));
}

QCoro::Task<> TimelineController::refresh()
{
    if (!mounted())
        co_return;
    // refreshNewest() returns at once without a state to extend, so a timeline that never loaded
    // is built anew.
    if (!value()) {
        ref().invalidateSelf();
        co_return;
    }
    co_await refreshNewest();
}

// ---- search ----

namespace detail {

// The key is taken by value, so its strings live in the coroutine's frame across the co_await.
// Only the items of the one page answered are returned, without any cursor for more.
QCoro::Task<QList<TaskListItem>> buildTaskSearch(Ref ref, std::pair<QString, QString> key)
{
    const auto repository = ref.watch(taskRepositoryProvider);
    if (key.first == kMyAllOrvanes) {
        TaskListPage mine = co_await repository->searchMy(key.second);
        co_return mine.items;
    }
    TaskListPage page = co_await repository->search(key.first, key.second);
    co_return page.items;
}

} // namespace detail

} // namespace orvane
