/*
 * Maps the route names used by notification routing to page components and hands them to the
 * navigator, while chat rooms take a path of their own.
 */
#include "features/notifications/application/notification_pages.h"

namespace orvane::notifications {

void NotificationPages::push(const QString &routeName, const QVariantMap &properties)
{
    LazyComponent *page = nullptr;
    if (routeName == QLatin1String("orvane-join-requests"))
        page = m_joinRequestsPage;
    else if (routeName == QLatin1String("orvane-manage"))
        page = m_managePage;
    else if (routeName == QLatin1String("compute-usage"))
        page = m_computeUsagePage;
    QQmlComponent *component = m_navigator && page ? page->component() : nullptr;
    if (component)
        m_navigator->orvaneRoute(component, routeName, properties);
    // Emitted even when no component or navigator was found, so that a listener can act on a route
    // that has no page.
    emit pushed(routeName);
}

void NotificationPages::pushChat(const QString &routeName, const QString &conversationId, const QString &messageId)
{
    if (!m_navigator || !m_chatPage)
        return;
    // A banners item that has been destroyed is passed as null, since the QPointer clears itself.
    QVariantMap properties{{QStringLiteral("conversationId"), conversationId},
                           {QStringLiteral("banners"), QVariant::fromValue(m_banners.data())}};
    if (!messageId.isEmpty())
        properties.insert(QStringLiteral("messageId"), messageId);
    m_navigator->orvaneRoute(m_chatPage->component(), routeName, properties);
}

} // namespace orvane::notifications
