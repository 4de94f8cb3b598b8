/*
 * Maps each notification page to the QML file that LazyComponent loads, and switches that file
 * when `page` changes.
 */
#include "features/notifications/presentation/sheet/notification_lazy_pages.h"

namespace orvane::notifications {

namespace {

QString fileOf(NotificationPageComponent::Page page)
{
    using Page = NotificationPageComponent::Page;
    switch (page) {
    case Page::JoinRequests:
        return QStringLiteral("qrc:/Orvane/Orvanes/OrvaneJoinRequestsPage.qml");
    case Page::Manage:
        return QStringLiteral("qrc:/Orvane/Orvanes/OrvaneManagePage.qml");
    case Page::ComputeUsage:
        return QStringLiteral("qrc:/Orvane/Settings/ComputeUsagePage.qml");
    case Page::RemindersHub:
        return QStringLiteral("qrc:/Orvane/Reminders/RemindersHubPage.qml");
    }
    return {};
}

} // namespace

// Starts with the file of m_page's initial value; the two must agree, because setPage returns
// early for an equal page and would leave the other URL in place.
NotificationPageComponent::NotificationPageComponent(QObject *parent)
    : LazyComponent(fileOf(Page::JoinRequests), parent)
{}

void NotificationPageComponent::setPage(Page page)
{
    if (page == m_page)
        return;
    m_page = page;
    setUrl(QUrl(fileOf(page)));
    emit pageChanged();
}

} // namespace orvane::notifications
