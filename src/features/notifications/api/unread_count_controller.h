#pragma once

// The service's count of unread notifications: loaded once per signed-in
// user, raised by one for each realtime notification event while a count is
// known, and loaded again when invalidated. The messages tab and the home
// shell's badge read `count` (0 while there is none).

#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::notifications {

class UnreadCountController : public ORVANE_ASYNC_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through UnreadNotificationsHandle")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    UnreadCountController();
    QCoro::Task<int> build(Ref ref) override;

    int count() const;

signals:
    void countChanged();

private:
    std::vector<EventSubscription> m_subscriptions;
    bool m_disposed = false;
    int m_shown = 0;
};

inline const AsyncNotifierProvider<UnreadCountController> unreadCountProvider{"unreadNotificationCount"};
ORVANE_PROVIDER_HANDLE(UnreadNotificationsHandle, orvane::notifications::UnreadCountController, unreadCountProvider)

} // namespace orvane::notifications
