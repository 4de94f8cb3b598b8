#pragma once

#include "shared/widgets/route/lazy_component.h"

#include <QtQml/qqmlregistration.h>

// The pages of other features a notification opens: each is compiled, with
// the module it belongs to, when a notification first opens it, so that the
// banners and the notification center load none of them.

namespace orvane::notifications {

// One of them, named by `page`:
//   NotificationPageComponent { page: NotificationPageComponent.Manage }
class NotificationPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Page page READ page WRITE setPage NOTIFY pageChanged FINAL)

public:
    enum class Page {
        JoinRequests, // a space's join requests (orvaneId)
        Manage,       // a space's management page (orvaneId)
        ComputeUsage, // the compute credits' usage
        RemindersHub, // the reminders hub
    };
    Q_ENUM(Page)

    explicit NotificationPageComponent(QObject *parent = nullptr);

    Page page() const { return m_page; }
    void setPage(Page page);

signals:
    void pageChanged();

private:
    Page m_page = Page::JoinRequests;
};

} // namespace orvane::notifications
