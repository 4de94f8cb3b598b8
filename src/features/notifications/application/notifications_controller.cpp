/*
 * Keeps the loaded notifications as provider state, with the day-grouped rows beside it. After the
 * first load, changes go through update, which leaves a patch for publishRows to apply while the
 * state is being set. Refreshing, paging and marking hold the controller through a QPointer, check
 * it again after the wait, and build on the state of that moment, not the one they started from.
 * Two counters tie overlapping requests together: m_generation tells a further page whether its
 * list is still the one shown, and m_markCalls counts the marking calls still open.
 */
#include "features/notifications/application/notifications_controller.h"

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/orvane_time.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/notifications/application/notification_routing.h"
#include "features/notifications/data/notification_repository.h"
#include "features/notifications/domain/notification_rules.h"
#include "features/notifications/domain/notification_texts.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace orvane::notifications {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

QString stackOf(const ApiException &e)
{
    return e.toString();
}

} // namespace

int NotificationListState::unreadCount() const
{
    int n = 0;
    for (const AppNotification &item : items)
        n += item.unread() ? 1 : 0;
    return n;
}

NotificationListState NotificationListState::fromPage(NotificationListPage page)
{
    NotificationListState s;
    s.items = NotificationItems(std::move(page.items));
    s.nextCursor = std::move(page.nextCursor);
    return s;
}

// The rows ask for the viewer through a callback, so texts worded after a rebuild use the user id
// set by that build.
NotificationsController::NotificationsController() : m_rows([this] { return m_viewer; }, this)
{
    connect(this, &NotifierObject::changed, this, &NotificationsController::publishRows);
}

NotificationsController::~NotificationsController() = default;

// The pointer reaches into the held state, so it must not be used after an update or a wait;
// callers copy what they need first.
const NotificationListState *NotificationsController::current() const
{
    return state().hasValue() ? &state().value() : nullptr;
}

void NotificationsController::update(NotificationListState next)
{
    update(std::move(next), RowPatch{});
}

void NotificationsController::update(NotificationListState next, RowPatch patch)
{
    // The patch is held only while setData runs, so publishRows must be reached from inside that
    // call. A change that comes another way finds no patch and is treated as the default RowPatch,
    // the one the shorter update passes.
    m_patch = std::move(patch);
    setData(std::move(next));
    m_patch.reset();
}

void NotificationsController::publishRows()
{
    const NotificationListState *s = current();
    const RowPatch patch = m_patch.value_or(RowPatch{});
    const Instant now = nowInstant();
    // The order of the cases matters: rows not yet built, or sorted on another day, are rebuilt
    // whatever the patch says, because a patch would join the old day groups. A Keep patch matches
    // no branch and leaves the rows alone.
    if (!s)
        m_rows.clear();
    else if (!m_rows.built() || patch.kind == RowPatch::Rebuild || m_rows.dayChanged(now))
        m_rows.rebuild(s->items, now);
    else if (patch.kind == RowPatch::Append) {
        if (patch.appended > 0)
            m_rows.append(s->items.lastPage());
    } else if (patch.kind == RowPatch::Reword)
        m_rows.reword(s->items, patch.ids);
    followDay();
    emit listChanged();
}

void NotificationsController::followDay()
{
    // No end of day means no rows are built, so there is nothing to regroup and the timer goes.
    const std::optional<Instant> ends = m_rows.dayEnds();
    if (m_disposed || !ends) {
        m_dayTimer.reset();
        return;
    }
    if (!m_dayTimer) {
        m_dayTimer = Clock::instance().createTimer();
        m_dayTimer->setSingleShot(true);
        m_dayTimer->setCallback([this] { regroupIfTheDayChanged(); });
    }
    // At local midnight; looked at again now and then in between, as a timer
    // does not see a clock that was set or a machine that slept.
    const qint64 untilMidnight =
        std::chrono::duration_cast<std::chrono::milliseconds>(*ends - nowInstant()).count() + 1;
    // The cast to milliseconds drops the fraction, so the added 1 puts the timer past midnight:
    // 1500 microseconds become 1, then 2 ms. If midnight has already passed the sum can be
    // negative, and the clamp makes it 1 ms.
    m_dayTimer->start(std::clamp<qint64>(untilMidnight, 1, dayCheckMs));
}

void NotificationsController::regroupIfTheDayChanged()
{
    const NotificationListState *s = current();
    if (m_disposed || !s || !m_rows.built())
        return;
    const Instant now = nowInstant();
    if (m_rows.dayChanged(now)) {
        // The state itself has not changed here, so the rows are rebuilt and announced directly,
        // without update.
        m_rows.rebuild(s->items, now);
        emit listChanged();
    }
    // The timer is single shot and has to be started again after each look, whether or not the day
    // changed.
    followDay();
}

void NotificationsController::replaceFirstPage(NotificationListPage page)
{
    // A further page requested before this point belongs to the old list; the new number makes
    // loadMore drop it.
    ++m_generation;
    NotificationListState next = NotificationListState::fromPage(std::move(page));
    // A state made from a page knows nothing of marking calls still open, so the flag is taken
    // from the count.
    next.marking = m_markCalls > 0;
    update(std::move(next));
}

// Keeps the shown list after a failed request and adds the message to it; with no list the failure
// is only logged. A failed refresh passes endsLoadMore as false, so a further page still on its
// way keeps its loading flag.
void NotificationsController::keepWithError(const ApiException &e, const QString &logLine, const QString &detail,
                                            bool endsLoadMore)
{
    AppLogger::instance().warn(logLine, stackOf(e) + detail);
    if (const NotificationListState *s = current()) {
        NotificationListState next = *s;
        if (endsLoadMore)
            next.loadingMore = false;
        next.marking = m_markCalls > 0;
        next.softError = e.userMessage();
        update(std::move(next), {RowPatch::Keep});
    }
}

QCoro::Task<NotificationListState> NotificationsController::build(Ref ref)
{
    // The dispose handler below sets this flag, so a new build of the same object has to clear it
    // before anything checks it.
    m_disposed = false;
    m_viewer = *ref.watch(sessionUserIdProvider);
    ref.onDispose([this] {
        m_disposed = true;
        m_refresh.reset();
        m_dayTimer.reset();
        m_subscriptions.clear();
    });
    // Cleared before listening again, so that a rebuild does not leave two listeners for the same
    // events.
    m_subscriptions.clear();
    if (const auto service = ref.watch(realtimeServiceProvider)) {
        QPointer<NotificationsController> self(this);
        m_subscriptions.push_back(service->notificationEvents().listen([self](const RealtimeNotificationEvent &) {
            if (self)
                self->scheduleRefresh();
        }));
    }
    const auto repository = ref.watch(notificationRepositoryProvider);
    NotificationListPage page = co_await repository->list();
    // Counted after the wait, so a further page requested while this list was loading is dropped
    // as well.
    ++m_generation;
    co_return NotificationListState::fromPage(std::move(page));
}

// Events share one debounce, made on first use. The state is checked again when it runs, as the
// controller may have been disposed or destroyed since the event.
void NotificationsController::scheduleRefresh()
{
    if (m_disposed)
        return;
    if (!m_refresh) {
        QPointer<NotificationsController> self(this);
        m_refresh = std::make_unique<RefreshDebounce>(refreshDelayMs, [self] {
            if (self && !self->m_disposed && self->mounted())
                spawnDetached(self, self->silentRefresh(), "refresh the notifications");
        });
    }
    m_refresh->poke();
}

QCoro::Task<> NotificationsController::silentRefresh()
{
    // Without a list there is nothing to refresh, so the event is let go; a failure ends as the
    // soft error and is not raised.
    if (m_disposed || !mounted() || !current())
        co_return;
    co_await reloadFirstPage(QStringLiteral("实时同步通知失败"), false);
}

QCoro::Task<> NotificationsController::refresh()
{
    if (m_disposed || !mounted())
        co_return;
    if (!current()) {
        // With no list to keep, the provider is built again from the start, and a failure then
        // shows as the provider's own error instead of a soft one.
        ref().invalidateSelf();
        co_return;
    }
    co_await reloadFirstPage(QStringLiteral("刷新通知失败"), true);
}

// The failure line is taken by value because it is read after the wait, when a caller's temporary
// would be gone. With raise set the exception goes on even if the controller no longer exists.
QCoro::Task<> NotificationsController::reloadFirstPage(QString failureLine, bool raise)
{
    QPointer<NotificationsController> self(this);
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        NotificationListPage page = co_await repository->list();
        if (self && !self->m_disposed && self->mounted())
            self->replaceFirstPage(std::move(page));
    } catch (const ApiException &e) {
        if (self && !self->m_disposed && self->mounted())
            self->keepWithError(e, failureLine, {});
        if (raise)
            throw;
    }
}

QCoro::Task<> NotificationsController::loadMore()
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held || held->loadingMore || !held->nextCursor)
        co_return;
    // Cursor and generation are copied before the update below, which replaces the state that held
    // points into.
    const QString cursor = *held->nextCursor;
    const quint64 generation = m_generation;
    {
        NotificationListState next = *held;
        // Set before the first wait, so a second call made meanwhile returns at the check above.
        next.loadingMore = true;
        next.softError.reset();
        update(std::move(next), {RowPatch::Keep});
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        NotificationListPage page = co_await repository->list(cursor);
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        const NotificationListState *now = self->current();
        if (!now)
            co_return;
        // Starts from the present state, so marks made while the page was loading are kept.
        NotificationListState next = *now;
        next.loadingMore = false;
        // The first page was replaced meanwhile: this page follows a list
        // that is no longer shown.
        if (generation != self->m_generation) {
            // With generation 4 at the start and a refresh in between, the count is now 5: the
            // page is dropped and its cursor with it, and only the loading flag is put back.
            self->update(std::move(next), {RowPatch::Keep});
            co_return;
        }
        // The count covers the items actually added; when it is 0, publishRows adds no rows, but
        // the cursor still moves on.
        const qsizetype added = next.items.appendNew(std::move(page.items));
        next.nextCursor = page.nextCursor;
        next.softError.reset();
        self->update(std::move(next), {RowPatch::Append, added});
    } catch (const ApiException &e) {
        if (self && !self->m_disposed && self->mounted())
            self->keepWithError(e, QStringLiteral("加载更多通知失败"), {}, true);
    }
}

// Marks the item at once, before the service answers, and takes that back if the call fails. An
// unknown or already read id ends here without a request.
QCoro::Task<> NotificationsController::markRead(QString id)
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held)
        co_return;
    const AppNotification *first = held->items.find(id);
    if (!first || !first->unread())
        co_return;
    const auto withId = [id](const AppNotification &n) { return n.id == id; };
    {
        NotificationListState next = *held;
        const Instant now = nowInstant();
        next.items.patch(withId, [now](AppNotification &n) { n.readAt = now; });
        next.marking = true;
        // Counted because calls can overlap: with two open, the first to end leaves 1 and marking
        // stays true, and the second leaves 0 and clears it.
        ++m_markCalls;
        update(std::move(next), {RowPatch::Reword, 0, {id}});
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        co_await repository->markRead(id);
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        --self->m_markCalls;
        if (const NotificationListState *now = self->current()) {
            // A refresh that answered meanwhile may hold the item as it was
            // before the service marked it: it is read now.
            NotificationListState next = *now;
            const Instant at = nowInstant();
            QSet<QString> marked;
            next.items.patch([&](const AppNotification &n) { return n.id == id && !n.readAt; },
                             [&](AppNotification &n) {
                                 n.readAt = at;
                                 marked.insert(n.id);
                             });
            next.marking = self->m_markCalls > 0;
            // In the usual case the item is still read from the first update, so nothing was
            // patched and the rows can stay as they are.
            if (marked.isEmpty())
                self->update(std::move(next), {RowPatch::Keep});
            else
                self->update(std::move(next), {RowPatch::Reword, 0, std::move(marked)});
        }
        // Invalidated after the service has answered, so the count is not asked for before the
        // mark is stored.
        self->ref().invalidate(unreadCountProvider);
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            throw;
        --self->m_markCalls;
        // Only this item goes back to unread, in the list as it is now.
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            next.items.patch(withId, [](AppNotification &n) { n.readAt.reset(); });
            // The marking flag is not touched here: keepWithError sets it next from the count,
            // which was lowered above.
            self->update(std::move(next), {RowPatch::Reword, 0, {id}});
        }
        self->keepWithError(e, QStringLiteral("标记通知已读失败 notificationId=") + id,
                            QStringLiteral(" requestId=") + e.requestId().value_or(QString()));
        throw;
    }
}

// Unlike markRead, this leaves the items unread until the service has answered, so a failure has
// nothing to put back.
QCoro::Task<> NotificationsController::markAllRead()
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held)
        co_return;
    // The ids are noted before the request, so an item that arrives during the call is not shown
    // as read without having been part of it.
    QSet<QString> atStart;
    for (const AppNotification &n : held->items)
        atStart.insert(n.id);
    {
        NotificationListState next = *held;
        next.marking = true;
        ++m_markCalls;
        update(std::move(next), {RowPatch::Keep});
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        co_await repository->markAllRead();
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        --self->m_markCalls;
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            const Instant at = nowInstant();
            // What the service marked: the items there were when it was asked.
            QSet<QString> marked;
            next.items.patch([&](const AppNotification &n) { return !n.readAt && atStart.contains(n.id); },
                             [&](AppNotification &n) {
                                 n.readAt = at;
                                 marked.insert(n.id);
                             });
            next.marking = self->m_markCalls > 0;
            self->update(std::move(next), {RowPatch::Reword, 0, std::move(marked)});
        }
        self->ref().invalidate(unreadCountProvider);
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            throw;
        --self->m_markCalls;
        self->keepWithError(e, QStringLiteral("全部标记已读失败"), {});
        throw;
    }
}

void NotificationsController::requestLoadMore()
{
    // A failed page request is caught inside loadMore and ends as the soft error, so nothing is
    // reported back here.
    spawnDetached(this, loadMore(), "load more notifications");
}

bool NotificationsController::markOneRead(const QString &id)
{
    const auto n = find(id);
    // False means no marking was started because the id is unknown, the item is read already, or
    // the device is offline.
    if (!n || !n->unread() || !AppConnectivity::isOnline())
        return false;
    return runAction(m_markingRead, this, &NotificationsController::markRead, id);
}

bool NotificationsController::markEveryRead()
{
    m_markingAll.setSuccessNote(QStringLiteral("已全部标记为已读"));
    return runAction(m_markingAll, this, &NotificationsController::markAllRead);
}

bool NotificationsController::route(const AppNotification &n, NotificationPages *pages)
{
    if (!mounted())
        return false;
    QPointer<NotificationsController> self(this);
    // Pages without a navigator are passed as null, so routing reports such a notification as not
    // handled instead of pushing to nowhere.
    return routeNotification(ref().container(), pages && pages->ready() ? pages : nullptr, n.orvaneId, n.type, n.taskId,
                             [self](const QString &taskId) {
                                 if (self)
                                     emit self->taskOpened(taskId);
                             });
}

// The item is copied before it is marked, as marking may replace the list it came from. The result
// speaks of the routing alone; a mark that did not start does not change it.
bool NotificationsController::open(const QString &id, NotificationPages *pages)
{
    const auto n = find(id);
    if (!n)
        return false;
    markOneRead(id);
    return route(*n, pages);
}

// Marks the item as a side effect of showing it. An id that is not in the list gives an empty
// detail.
NotificationDetail NotificationsController::detail(const QString &id, bool allowNavigate)
{
    const auto n = find(id);
    if (!n)
        return {};
    markOneRead(id);
    return NotificationDetail::from(*n, m_viewer,
                                    allowNavigate && canDirectlyRouteNotification(n->taskId, n->orvaneId, n->type));
}

void NotificationsController::navigate(const QString &id, NotificationPages *pages)
{
    if (const auto n = find(id))
        route(*n, pages);
}

void NotificationsController::runDetailAction(const NotificationDetail &detail, NotificationPages *pages)
{
    // A link wins over navigation when the detail has both.
    if (!detail.actionUrl.isEmpty())
        openLink(detail.actionUrl);
    else if (detail.navigates)
        navigate(detail.notificationId, pages);
}

// The url is taken by value, as the coroutine may still need it after the caller has returned.
QCoro::Task<> NotificationsController::openLinkBody(QString url)
{
    const auto bridge = ref().read(mediaBridgeProvider);
    co_await openNotificationLink(bridge, url);
}

std::optional<AppNotification> NotificationsController::find(const QString &id) const
{
    if (const NotificationListState *s = current())
        if (const AppNotification *n = s->items.find(id))
            return *n;
    return std::nullopt;
}

// Counts the loaded items, so unread ones on pages not yet fetched are missing from it.
int NotificationsController::unreadCount() const
{
    const NotificationListState *s = current();
    return s ? s->unreadCount() : 0;
}

// True as well while no list is held, so it does not by itself mean that the user has no
// notifications.
bool NotificationsController::empty() const
{
    const NotificationListState *s = current();
    return !s || s->items.isEmpty();
}

bool NotificationsController::hasMore() const
{
    const NotificationListState *s = current();
    return s && s->hasMore();
}

bool NotificationsController::loadingMore() const
{
    const NotificationListState *s = current();
    return s && s->loadingMore;
}

bool NotificationsController::marking() const
{
    const NotificationListState *s = current();
    return s && s->marking;
}

ErrorInfo NotificationsController::loadError() const
{
    return loadFailed() ? ErrorInfo::of(state().error()) : ErrorInfo();
}

// An empty string stands for no error, as for no list.
QString NotificationsController::softError() const
{
    const NotificationListState *s = current();
    return s && s->softError ? *s->softError : QString();
}

} // namespace orvane::notifications
