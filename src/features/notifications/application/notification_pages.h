#pragma once

// The pages a notification can open, pushed on one navigator: QML gives the
// navigator and the page components; routing pushes by route name.

#include "features/notifications/application/notification_routing.h"
#include "shared/widgets/route/lazy_component.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::notifications {

class NotificationPages : public QObject, public NotificationNavigator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::OrvaneNavigator *navigator MEMBER m_navigator NOTIFY pagesChanged FINAL)
    // The pages of other features, each compiled when first pushed.
    Q_PROPERTY(orvane::LazyComponent *joinRequestsPage MEMBER m_joinRequestsPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *managePage MEMBER m_managePage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *computeUsagePage MEMBER m_computeUsagePage NOTIFY pagesChanged FINAL)
    // The room a banner or a sender's card opens, compiled when first pushed;
    // it is given `banners`, the item its requests go to.
    Q_PROPERTY(orvane::LazyComponent *chatPage MEMBER m_chatPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(QQuickItem *banners MEMBER m_banners NOTIFY pagesChanged FINAL)

public:
    using QObject::QObject;

    bool ready() const { return !m_navigator.isNull(); }
    orvane::OrvaneNavigator *navigator() const { return m_navigator; }
    void push(const QString &routeName, const QVariantMap &properties) override;
    // Pushes the room of `conversationId` as `routeName`, at `messageId`
    // (none: the page's own default); nothing without a navigator or a page.
    Q_INVOKABLE void pushChat(const QString &routeName, const QString &conversationId, const QString &messageId);

signals:
    void pagesChanged();
    // A page was pushed (route name), for the pages without a component yet.
    void pushed(const QString &routeName);

private:
    QPointer<orvane::OrvaneNavigator> m_navigator;
    QPointer<orvane::LazyComponent> m_joinRequestsPage;
    QPointer<orvane::LazyComponent> m_managePage;
    QPointer<orvane::LazyComponent> m_computeUsagePage;
    QPointer<orvane::LazyComponent> m_chatPage;
    QPointer<QQuickItem> m_banners;
};

} // namespace orvane::notifications
