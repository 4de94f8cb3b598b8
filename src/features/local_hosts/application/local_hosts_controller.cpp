#include "features/local_hosts/api/local_hosts_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/realtime/realtime_providers.h"
#include "features/local_hosts/api/local_host_repository.h"

#include <QPointer>

namespace orvane::localhosts {

QList<LocalHostSummary> LocalHostsController::applyConnectivity(QList<LocalHostSummary> hosts, bool online)
{
    if (online)
        return hosts;
    for (LocalHostSummary &h : hosts) {
        if (h.online)
            h = h.offline();
    }
    return hosts;
}

QCoro::Task<QList<LocalHostSummary>> LocalHostsController::build(Ref ref)
{
    const auto disposed = std::make_shared<bool>(false);
    m_disposed = disposed;
    const auto userId = ref.watch(sessionUserIdProvider);
    const auto auth = ref.watch(authControllerProvider);
    const bool online = ref.watch(appConnectivityOnlineProvider);
    m_repository = ref.watch(localHostRepositoryProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    m_events = EventSubscription();
    if (service) {
        QPointer<LocalHostsController> self(this);
        m_events = service->localHostStates().listen([self, disposed](const RealtimeLocalHostStateEvent &) {
            if (self && !*disposed)
                spawnDetached(self, self->refreshFor(disposed), "refresh the local hosts");
        });
    }
    ref.onDispose([this, disposed] {
        *disposed = true;
        m_events = EventSubscription();
    });

    // Signed out once the sign-in state is known: nothing to list.
    const auto *session = auth.valueOrNull();
    if ((!userId || !*userId) && session && !*session)
        co_return QList<LocalHostSummary>{};

    const auto repository = m_repository;
    std::optional<QList<LocalHostSummary>> cached;
    try {
        cached = repository->peekList();
    } catch (...) {
        cached.reset();
    }
    if (cached) {
        if (online)
            spawnDetached(this, refreshFor(disposed), "refresh the local hosts");
        co_return applyConnectivity(std::move(*cached), online);
    }
    QList<LocalHostSummary> fetched = co_await repository->list();
    co_return applyConnectivity(std::move(fetched), online);
}

QCoro::Task<> LocalHostsController::refresh()
{
    co_await refreshFor(m_disposed);
}

QCoro::Task<> LocalHostsController::refreshFor(std::shared_ptr<bool> disposed)
{
    QPointer<LocalHostsController> self(this);
    const auto repository = m_repository;
    if (!repository || *disposed)
        co_return;
    QList<LocalHostSummary> hosts;
    try {
        hosts = co_await repository->list();
    } catch (...) {
        // A background refresh fails silently: the shown list stays.
        co_return;
    }
    if (!self || *disposed || !self->mounted())
        co_return;
    const bool online = self->ref().read(appConnectivityOnlineProvider);
    self->setData(applyConnectivity(std::move(hosts), online));
}

std::optional<QList<LocalHostSummary>> LocalHostsController::known() const
{
    if (!state().hasValue())
        return std::nullopt;
    return state().value();
}

} // namespace orvane::localhosts
