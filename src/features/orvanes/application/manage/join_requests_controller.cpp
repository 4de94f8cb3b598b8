/*
 * Loads one space's join requests page by page, filters them by a search text and sends the
 * decisions on them. The public methods start detached tasks or guarded actions; the tasks change
 * the items, cursor and flags, and publish() turns that state into rows and a new revision. After
 * each wait a task checks that the controller is still alive and mounted, and the page loads also
 * compare m_generation, so a reload can overtake a page that is still in flight. Decisions remove
 * their row once the service has accepted them.
 */
#include "features/orvanes/application/manage/join_requests_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/manage/orvane_manage_rules.h"

#include <QPointer>
#include <QTimer>
#include <vector>

namespace orvane::orvanes {

JoinRequestsController::JoinRequestsController()
{
    m_concerns.follow(this);
}

// Fills the rows from the cached first page if there is one, then schedules a load: silent over
// cached rows, visible without them. The async value itself is just a revision number; the data is
// read through the properties.
QCoro::Task<quint64> JoinRequestsController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.watch(orvaneRepositoryProvider);
    auto changes = ref.read(orvaneChangesProvider);
    QPointer<JoinRequestsController> self(this);
    m_changes = changes->listen([self](const RealtimeOrvaneChange &change) {
        if (self)
            self->onChange(change);
    });
    // The cache is a shortcut, so a failing peek counts as no cache and leads to a normal first
    // load.
    std::optional<JoinRequestPage> cached;
    try {
        cached = m_repository->peekJoinRequests(orvaneId);
    } catch (...) {
        cached.reset();
    }
    if (cached) {
        m_items = cached->items;
        m_cursor = cached->nextCursor;
        m_loaded = true;
    }
    const bool silent = cached.has_value();
    // The first load starts once this value is published.
    QTimer::singleShot(0, this, [self, silent] {
        if (self && self->mounted())
            spawnDetached(self, self->reloadTask(silent), "join requests");
    });
    // On the first build there is no value yet, so this fills only the rows; the co_return below
    // delivers the first revision.
    publish();
    co_return ++m_revision;
}

QString JoinRequestsController::pageError() const
{
    return m_error ? ActionFeedback::userMessage(m_error) : QString();
}

QString JoinRequestsController::emptyText() const
{
    return joinRequestsEmptyText(m_search);
}

QString JoinRequestsController::approveAllMessage() const
{
    return QStringLiteral("批准当前列表中的 %1 条申请？他们会立即成为岚驿成员。").arg(m_items.size());
}

void JoinRequestsController::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    publish();
}

// Has to follow each change to the items, the search text or the busy marks, because the rows hold
// copies of them. The revision goes up each time, so the new value differs from the last one.
void JoinRequestsController::publish()
{
    std::vector<Row> rows;
    for (const JoinRequest &r : searchJoinRequests(m_items, m_search))
        rows.push_back({r, isBusy(r.id)});
    m_rows.apply(rows);
    if (state().hasValue())
        setData(++m_revision);
}

void JoinRequestsController::reload()
{
    // A failed page is the page's error; anything else is only logged.
    spawnDetached(this, reloadTask(false), "join requests");
}

void JoinRequestsController::more()
{
    spawnDetached(this, moreTask(), "join requests");
}

// May be called for each scroll step: moreTask returns at once while a page is loading or when no
// further page exists.
void JoinRequestsController::scrolled(qreal remainingBelow)
{
    if (remainingBelow < 400)
        more();
}

bool JoinRequestsController::approve(const QString &requestId)
{
    if (m_busy.contains(requestId))
        return false;
    return runAction(m_deciding, this, &JoinRequestsController::resolveTask, requestId, true);
}

bool JoinRequestsController::reject(const QString &requestId)
{
    if (m_busy.contains(requestId))
        return false;
    return runAction(m_deciding, this, &JoinRequestsController::resolveTask, requestId, false);
}

bool JoinRequestsController::approveAll()
{
    if (m_items.isEmpty() || m_approvingAll)
        return false;
    return runAction(m_approving, this, &JoinRequestsController::approveAllTask);
}

// Changes that arrive during approve-all are ignored, since a reload would clear the list while
// the run is working through it.
void JoinRequestsController::onChange(const RealtimeOrvaneChange &change)
{
    if (change.orvaneId != m_orvaneId || change.scope != OrvaneChangeScope::members || m_approvingAll)
        return;
    reload();
}

// A silent reload keeps the present rows and swaps them when the answer arrives; a normal one
// empties the list and goes through moreTask.
QCoro::Task<> JoinRequestsController::reloadTask(bool silent)
{
    if (!silent) {
        // From the first page again: a page still in flight belongs to the
        // list before, and is dropped when it lands.
        ++m_generation;
        m_cursor.reset();
        m_items.clear();
        m_loaded = false;
        m_loading = false;
        m_silent = false;
        publish();
        co_await moreTask();
        co_return;
    }
    // A silent refresh gives way to a load that is already running.
    if (m_loading)
        co_return;
    m_loading = true;
    m_silent = true;
    QPointer<JoinRequestsController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    const quint64 generation = m_generation;
    try {
        JoinRequestPage page = co_await repository->listJoinRequests(orvaneId);
        // A newer reload has taken over. Its load owns the flags now, so they are left alone here.
        if (self && self->mounted() && self->m_generation != generation)
            co_return;
        if (self && self->mounted()) {
            // Replaces instead of merging. m_loading has kept moreTask from adding pages
            // meanwhile, so no later page is lost.
            self->m_items = page.items;
            self->m_cursor = page.nextCursor;
            self->m_loaded = true;
            self->m_error = nullptr;
        }
    } catch (const ApiException &) {
        // The cached rows stay.
    }
    if (self && self->mounted() && self->m_generation == generation) {
        self->m_loading = false;
        self->m_silent = false;
        self->publish();
    }
}

// Fetches the first page as well as the later ones: before the first answer m_loaded is false and
// the cursor is empty, so the request goes out without a cursor.
QCoro::Task<> JoinRequestsController::moreTask()
{
    // An empty cursor means the end only once something is loaded. Not loaded and no cursor
    // fetches page one; loaded and no cursor stops.
    if (m_loading || (m_loaded && !m_cursor))
        co_return;
    m_loading = true;
    m_silent = false;
    m_error = nullptr;
    publish();
    QPointer<JoinRequestsController> self(this);
    // Copied before the wait, because the members can't be read once the controller is gone.
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    const std::optional<QString> cursor = m_cursor;
    const quint64 generation = m_generation;
    std::exception_ptr failure;
    try {
        JoinRequestPage page = co_await repository->listJoinRequests(orvaneId, cursor);
        if (self && self->mounted() && self->m_generation != generation)
            co_return;
        if (self && self->mounted()) {
            mergeJoinRequestPage(self->m_items, page.items);
            self->m_cursor = page.nextCursor;
            self->m_loaded = true;
        }
    } catch (const ApiException &) {
        // Kept for m_error below instead of leaving the task, so the page can show it. If a newer
        // reload has started, the failure is dropped with the page.
        failure = std::current_exception();
    } catch (...) {
        // Without this reset m_loading would stay set and block later pages; the error then goes
        // on to the caller.
        if (self && self->mounted() && self->m_generation == generation) {
            self->m_loading = false;
            self->publish();
        }
        throw;
    }
    if (self && self->mounted() && self->m_generation != generation)
        co_return;
    if (self && self->mounted()) {
        // Null after a success, which also leaves the error cleared.
        self->m_error = failure;
        self->m_loading = false;
        self->publish();
    }
}

// Marks the row busy, sends one decision and removes the row on success. On failure the row stays
// and the error is thrown again after the mark is cleared, so the decision can be repeated.
QCoro::Task<> JoinRequestsController::resolveTask(QString requestId, bool approve)
{
    // approveAllTask calls this directly, past the check in approve(), so a row with a decision
    // under way is skipped here.
    if (m_busy.contains(requestId))
        co_return;
    m_busy.insert(requestId);
    publish();
    QPointer<JoinRequestsController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    std::exception_ptr failure;
    try {
        if (approve)
            co_await repository->approveJoinRequest(orvaneId, requestId);
        else
            co_await repository->rejectJoinRequest(orvaneId, requestId);
    } catch (...) {
        // Rethrown below, once the row is usable again.
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    self->m_busy.remove(requestId);
    if (!failure) {
        self->m_items.removeIf([&](const JoinRequest &r) { return r.id == requestId; });
        // The detail and the space list are built anew, as an accepted decision can change what
        // they show.
        self->ref().invalidate(orvaneDetailProvider(orvaneId));
        self->ref().invalidate(orvaneListProvider);
    }
    self->publish();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> JoinRequestsController::approveAllTask()
{
    // resolveTask removes entries from m_items during the run, so the loop walks a copy. Requests
    // that are loaded later are not part of it.
    const QList<JoinRequest> copy = m_items;
    if (copy.isEmpty() || m_approvingAll)
        co_return;
    m_approvingAll = true;
    publish();
    QPointer<JoinRequestsController> self(this);
    for (const JoinRequest &r : copy) {
        if (!self || !self->mounted())
            co_return;
        try {
            co_await self->resolveTask(r.id, true);
        } catch (const ApiException &) {
            // Shown; the run goes on with the next request.
            ActionFeedback::reportError(std::current_exception());
        }
    }
    if (!self || !self->mounted())
        co_return;
    self->m_approvingAll = false;
    self->publish();
    // The run may have emptied the list while further pages exist, so the next one is fetched for
    // the user to decide on; it is not approved automatically.
    if (self->m_cursor)
        self->more();
}

} // namespace orvane::orvanes
