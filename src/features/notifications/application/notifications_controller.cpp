#include "features/notifications/application/notifications_controller.h"

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/orvane_time.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/notifications/application/notification_routing.h"
#include "features/notifications/application/unread_count_controller.h"
#include "features/notifications/data/notification_repository.h"
#include "features/notifications/domain/notification_rules.h"
#include "features/notifications/domain/notification_texts.h"

#include <QHash>
#include <QPointer>
#include <QSet>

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
    s.items = std::move(page.items);
    s.nextCursor = std::move(page.nextCursor);
    return s;
}

NotificationRow NotificationRow::from(const AppNotification &n, const std::optional<QString> &viewer, Instant now)
{
    NotificationRow r;
    const NotificationText text = n.describe(viewer);
    const NotificationVisual visual = notificationVisualForType(n.type);
    r.notificationId = n.id;
    r.type = n.type;
    r.title = text.title;
    r.body = text.body;
    r.iconLabel = iconLabelForNotificationType(n.type);
    r.timeText = OrvaneTime::precise(n.createdAt);
    r.dayGroup = dayGroupLabel(n.createdAt, now);
    r.tone = toneName(visual.tone);
    r.icon = visual.icon;
    r.unread = n.unread();
    const auto actor = n.actorDisplayName();
    const auto preset = n.avatarPreset();
    r.hasActor = actor || preset;
    r.actorName = actor.value_or(QStringLiteral("通知"));
    r.avatarPreset = preset.value_or(QString());
    return r;
}

void appendNewItems(QList<AppNotification> &items, QList<AppNotification> page)
{
    // Only the page's ids are hashed: the held list is scanned once against them.
    QSet<QString> fresh;
    fresh.reserve(page.size());
    for (const AppNotification &n : page)
        fresh.insert(n.id);
    for (const AppNotification &n : items)
        if (fresh.remove(n.id) && fresh.isEmpty())
            break;
    for (AppNotification &n : page)
        if (fresh.remove(n.id))
            items.append(std::move(n));
}

std::vector<NotificationRow> groupedRows(const QList<AppNotification> &items, const std::optional<QString> &viewer,
                                         Instant now)
{
    std::vector<std::vector<NotificationRow>> groups;
    QHash<QString, size_t> groupIndex;
    QSet<QString> seen;
    for (const AppNotification &n : items) {
        // A row per id: the list's first item of an id stands for it.
        if (seen.contains(n.id))
            continue;
        seen.insert(n.id);
        NotificationRow row = NotificationRow::from(n, viewer, now);
        auto it = groupIndex.find(row.dayGroup);
        if (it == groupIndex.end()) {
            it = groupIndex.insert(row.dayGroup, groups.size());
            groups.emplace_back();
        }
        groups[*it].push_back(std::move(row));
    }
    std::vector<NotificationRow> out;
    out.reserve(size_t(seen.size()));
    for (auto &g : groups) {
        g.front().groupStart = true;
        for (auto &r : g)
            out.push_back(std::move(r));
    }
    return out;
}

NotificationsController::NotificationsController()
    : m_rows([](const NotificationRow &r) { return r.notificationId; },
             {{"row", [](const NotificationRow &r) { return QVariant::fromValue(r); }},
              {"dayGroup", [](const NotificationRow &r) { return QVariant(r.dayGroup); }}},
             this)
{
    connect(this, &NotifierObject::changed, this, &NotificationsController::publishRows);
}

NotificationsController::~NotificationsController() = default;

const NotificationListState *NotificationsController::current() const
{
    return state().hasValue() ? &state().value() : nullptr;
}

void NotificationsController::update(NotificationListState next)
{
    setData(std::move(next));
}

void NotificationsController::publishRows()
{
    const NotificationListState *s = current();
    m_rows.apply(s ? groupedRows(s->items, m_viewer, nowInstant()) : std::vector<NotificationRow>{});
    emit listChanged();
}

QCoro::Task<NotificationListState> NotificationsController::build(Ref ref)
{
    m_disposed = false;
    m_viewer = *ref.watch(sessionUserIdProvider);
    ref.onDispose([this] {
        m_disposed = true;
        m_timer.reset();
        m_subscriptions.clear();
    });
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
    ++m_generation;
    co_return NotificationListState::fromPage(std::move(page));
}

void NotificationsController::scheduleRefresh()
{
    if (m_disposed)
        return;
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        QPointer<NotificationsController> self(this);
        m_timer->setCallback([self] {
            if (self && !self->m_disposed && self->mounted())
                spawnDetached(self, self->silentRefresh(), "refresh the notifications");
        });
    }
    m_timer->start(refreshDelayMs);
}

QCoro::Task<> NotificationsController::silentRefresh()
{
    QPointer<NotificationsController> self(this);
    if (m_disposed || !mounted() || !current())
        co_return;
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        NotificationListPage page = co_await repository->list();
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        ++self->m_generation;
        NotificationListState next = NotificationListState::fromPage(std::move(page));
        next.marking = self->m_markCalls > 0;
        self->update(std::move(next));
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        AppLogger::instance().warn(QStringLiteral("实时同步通知失败"), stackOf(e));
        if (const NotificationListState *s = self->current()) {
            NotificationListState next = *s;
            next.softError = e.userMessage();
            self->update(std::move(next));
        }
    }
}

QCoro::Task<> NotificationsController::refresh()
{
    QPointer<NotificationsController> self(this);
    if (m_disposed || !mounted())
        co_return;
    if (!current()) {
        ref().invalidateSelf();
        co_return;
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        NotificationListPage page = co_await repository->list();
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        ++self->m_generation;
        NotificationListState next = NotificationListState::fromPage(std::move(page));
        next.marking = self->m_markCalls > 0;
        self->update(std::move(next));
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            throw;
        AppLogger::instance().warn(QStringLiteral("刷新通知失败"), stackOf(e));
        if (const NotificationListState *s = self->current()) {
            NotificationListState next = *s;
            next.softError = e.userMessage();
            self->update(std::move(next));
        }
        throw;
    }
}

QCoro::Task<> NotificationsController::loadMore()
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held || held->loadingMore || !held->nextCursor)
        co_return;
    const QString cursor = *held->nextCursor;
    const quint64 generation = m_generation;
    {
        NotificationListState next = *held;
        next.loadingMore = true;
        next.softError.reset();
        update(std::move(next));
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        NotificationListPage page = co_await repository->list(cursor);
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        const NotificationListState *now = self->current();
        if (!now)
            co_return;
        NotificationListState next = *now;
        next.loadingMore = false;
        // The first page was replaced meanwhile: this page follows a list
        // that is no longer shown.
        if (generation != self->m_generation) {
            self->update(std::move(next));
            co_return;
        }
        appendNewItems(next.items, std::move(page.items));
        next.nextCursor = page.nextCursor;
        next.softError.reset();
        self->update(std::move(next));
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        AppLogger::instance().warn(QStringLiteral("加载更多通知失败"), stackOf(e));
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            next.loadingMore = false;
            next.softError = e.userMessage();
            self->update(std::move(next));
        }
    }
}

QCoro::Task<> NotificationsController::markRead(QString id)
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held)
        co_return;
    const auto first =
        std::find_if(held->items.cbegin(), held->items.cend(), [&](const AppNotification &n) { return n.id == id; });
    if (first == held->items.cend() || !first->unread())
        co_return;
    {
        NotificationListState next = *held;
        const Instant now = nowInstant();
        for (AppNotification &n : next.items)
            if (n.id == id)
                n.readAt = now;
        next.marking = true;
        ++m_markCalls;
        update(std::move(next));
    }
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        co_await repository->markRead(id);
        if (!self || self->m_disposed || !self->mounted())
            co_return;
        --self->m_markCalls;
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            next.marking = self->m_markCalls > 0;
            self->update(std::move(next));
        }
        self->ref().invalidate(unreadCountProvider);
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            throw;
        --self->m_markCalls;
        AppLogger::instance().warn(QStringLiteral("标记通知已读失败 notificationId=") + id,
                                   stackOf(e) + QStringLiteral(" requestId=") + e.requestId().value_or(QString()));
        // Only this item goes back to unread, in the list as it is now.
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            for (AppNotification &n : next.items)
                if (n.id == id)
                    n.readAt.reset();
            next.marking = self->m_markCalls > 0;
            next.softError = e.userMessage();
            self->update(std::move(next));
        }
        throw;
    }
}

QCoro::Task<> NotificationsController::markAllRead()
{
    QPointer<NotificationsController> self(this);
    const NotificationListState *held = current();
    if (m_disposed || !mounted() || !held)
        co_return;
    QSet<QString> atStart;
    for (const AppNotification &n : held->items)
        atStart.insert(n.id);
    {
        NotificationListState next = *held;
        next.marking = true;
        ++m_markCalls;
        update(std::move(next));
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
            for (AppNotification &n : next.items)
                if (!n.readAt && atStart.contains(n.id))
                    n.readAt = at;
            next.marking = self->m_markCalls > 0;
            self->update(std::move(next));
        }
        self->ref().invalidate(unreadCountProvider);
    } catch (const ApiException &e) {
        if (!self || self->m_disposed || !self->mounted())
            throw;
        --self->m_markCalls;
        AppLogger::instance().warn(QStringLiteral("全部标记已读失败"), stackOf(e));
        if (const NotificationListState *now = self->current()) {
            NotificationListState next = *now;
            next.marking = self->m_markCalls > 0;
            next.softError = e.userMessage();
            self->update(std::move(next));
        }
        throw;
    }
}

void NotificationsController::requestLoadMore()
{
    spawnDetached(this, loadMore(), "load more notifications");
}

bool NotificationsController::markOneRead(const QString &id)
{
    const auto n = find(id);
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
    return routeNotification(ref().container(), pages && pages->ready() ? pages : nullptr, n.orvaneId, n.type, n.taskId,
                             [self](const QString &taskId) {
                                 if (self)
                                     emit self->taskOpened(taskId);
                             });
}

bool NotificationsController::open(const QString &id, NotificationPages *pages)
{
    const auto n = find(id);
    if (!n)
        return false;
    markOneRead(id);
    return route(*n, pages);
}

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

QCoro::Task<> NotificationsController::openLinkBody(QString url)
{
    const auto bridge = ref().read(mediaBridgeProvider);
    co_await openNotificationLink(bridge, url);
}

std::optional<AppNotification> NotificationsController::find(const QString &id) const
{
    if (const NotificationListState *s = current())
        for (const AppNotification &n : s->items)
            if (n.id == id)
                return n;
    return std::nullopt;
}

int NotificationsController::unreadCount() const
{
    const NotificationListState *s = current();
    return s ? s->unreadCount() : 0;
}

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

QString NotificationsController::softError() const
{
    const NotificationListState *s = current();
    return s && s->softError ? *s->softError : QString();
}

} // namespace orvane::notifications
