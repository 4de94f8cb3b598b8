#include "features/notifications/application/notification_pages.h"

namespace orvane::notifications {

void NotificationPages::push(const QString &routeName, const QVariantMap &properties)
{
    QQmlComponent *page = nullptr;
    if (routeName == QLatin1String("orvane-join-requests"))
        page = m_joinRequestsPage;
    else if (routeName == QLatin1String("orvane-manage"))
        page = m_managePage;
    else if (routeName == QLatin1String("compute-usage"))
        page = m_computeUsagePage;
    if (m_navigator && page)
        m_navigator->orvaneRoute(page, routeName, properties);
    emit pushed(routeName);
}

} // namespace orvane::notifications
