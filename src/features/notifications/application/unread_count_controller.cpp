#include "features/notifications/api/unread_count_controller.h"

#include "core/auth/auth_providers.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "features/notifications/data/notification_repository.h"

#include <QPointer>

namespace orvane::notifications {

UnreadCountController::UnreadCountController()
{
    connect(this, &NotifierObject::changed, this, [this] {
        const int now = state().hasValue() ? state().value() : 0;
        if (now != m_shown) {
            m_shown = now;
            emit countChanged();
        }
    });
}

int UnreadCountController::count() const
{
    return m_shown;
}

QCoro::Task<int> UnreadCountController::build(Ref ref)
{
    m_disposed = false;
    (void)ref.watch(sessionUserIdProvider);
    ref.onDispose([this] {
        m_disposed = true;
        m_subscriptions.clear();
    });
    m_subscriptions.clear();
    if (const auto service = ref.watch(realtimeServiceProvider)) {
        QPointer<UnreadCountController> self(this);
        m_subscriptions.push_back(service->notificationEvents().listen([self](const RealtimeNotificationEvent &) {
            if (!self || self->m_disposed || !self->mounted() || !self->state().hasValue())
                return;
            self->setData(self->state().value() + 1);
        }));
    }
    const auto repository = ref.watch(notificationRepositoryProvider);
    const int count = co_await repository->unreadCount();
    co_return count;
}

} // namespace orvane::notifications
