/*
 * Decides what opening a notification does, by the kind its type maps to: push a page, open a
 * task, or refresh the lists it made stale. The result says whether it was handled, and false can
 * still come with side effects, as for a deleted space. An approved join is finished later, by a
 * subscription that waits for the space list to reload.
 */
#include "features/notifications/application/notification_routing.h"

#include "features/orvanes/api/orvane_providers.h"

#include <QCoreApplication>
#include <memory>

namespace orvane::notifications {

namespace {

// Selects the space once the list has reloaded; a space that is not in the
// reloaded list, or a failed reload, leaves the selection as it is.
void selectWhenReloaded(ProviderContainer &container, const QString &orvaneId)
{
    // The callback shares ownership of the subscription it belongs to, so the handle outlives this
    // function. The container is held by plain pointer and must outlive the wait.
    auto pending = std::make_shared<Subscription>();
    ProviderContainer *c = &container;
    *pending = container.listen(orvaneListProvider, [c, pending, orvaneId](const auto &state) {
        if (state.isLoading())
            return;
        if (state.hasValue())
            if (const OrvaneList *list = state.valueOrNull())
                for (const OrvaneSummary &s : list->items)
                    if (s.id == orvaneId) {
                        c->notifier(activeOrvaneProvider)->selectById(orvaneId);
                        break;
                    }
        // The close is queued on the event loop, so the subscription is not closed from inside its
        // own callback.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [pending] { pending->close(); }, Qt::QueuedConnection);
    });
}

} // namespace

bool routeNotification(ProviderContainer &container, NotificationNavigator *navigator,
                       const std::optional<QString> &orvaneId, const QString &type,
                       const std::optional<QString> &taskId, const OpenTask &onOpenTask)
{
    const bool hasSpace = !isEmptyId(orvaneId);
    switch (routeKindForType(type)) {
    case RouteKind::joinRequests:
        if (!hasSpace || !navigator)
            return false;
        navigator->push(QStringLiteral("orvane-join-requests"), {{QStringLiteral("orvaneId"), *orvaneId}});
        return true;
    case RouteKind::joinApproved:
        container.invalidate(myJoinRequestsProvider);
        container.invalidate(orvaneListProvider);
        if (!hasSpace)
            return false;
        // The listener is set up after the list was invalidated, and true goes back before the
        // space is selected.
        selectWhenReloaded(container, *orvaneId);
        return true;
    case RouteKind::joinRejected:
        container.invalidate(myJoinRequestsProvider);
        return false;
    case RouteKind::manage:
        if (!hasSpace || !navigator)
            return false;
        navigator->push(QStringLiteral("orvane-manage"), {{QStringLiteral("orvaneId"), *orvaneId}});
        return true;
    case RouteKind::computeUsage:
        if (!navigator)
            return false;
        // Reached only with a navigator; without one the list is not invalidated either.
        container.invalidate(orvaneListProvider);
        navigator->push(QStringLiteral("compute-usage"), {});
        return true;
    case RouteKind::orvaneDeleted:
        container.invalidate(orvaneListProvider);
        container.notifier(activeOrvaneProvider)->select(std::nullopt);
        return false;
    case RouteKind::memberRemoved:
        container.invalidate(orvaneListProvider);
        return false;
    case RouteKind::nothing:
        return false;
    case RouteKind::task:
        if (isEmptyId(taskId) || !onOpenTask)
            return false;
        onOpenTask(*taskId);
        return true;
    }
    return false;
}

} // namespace orvane::notifications
