/*
 * Keeps a discovery service for the signed-in user and publishes the peers it finds as this
 * notifier's state. A change of user rebuilds it, and the lifecycle listener starts and stops the
 * service as the application gains and loses the foreground.
 */
#include "features/transfer/application/lan_peers_controller.h"

#include "core/platform_settings/application_lifecycle.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/data/lan_discovery.h"

namespace orvane::transfer {

LanPeersController::LanPeersController() = default;

LanPeersController::~LanPeersController()
{
    // The listener goes first, since its callback reaches into the service.
    m_lifecycle.reset();
    if (m_service)
        m_service->dispose();
}

QList<LanPeer> LanPeersController::build(Ref &ref)
{
    m_lifecycle.reset();
    m_service.reset();
    m_user = *ref.watch(lanAdvertisedUserProvider);
    if (!m_user)
        return {};
    m_service = std::make_unique<LanDiscoveryService>();
    connect(m_service.get(), &LanDiscoveryService::peersChanged, this,
            [this](const QList<LanPeer> &peers) { setState(peers); });
    ApplicationLifecycle &lifecycle = ApplicationLifecycle::instance();
    // Without the foreground the service exists but stays idle until follow starts it.
    if (lifecycle.isResumed())
        m_service->start(m_user->displayName, m_user->userId);
    m_lifecycle = std::make_unique<LifecycleListener>(
        LifecycleCallbacks{.onStateChange = [this](LifecycleState state) { follow(state == LifecycleState::resumed); }},
        lifecycle);
    return {};
}

void LanPeersController::follow(bool foreground)
{
    if (!m_service || !m_user)
        return;
    // Checking running() makes a repeated state change harmless: a running service is not started
    // twice.
    if (foreground && !m_service->running())
        m_service->start(m_user->displayName, m_user->userId);
    else if (!foreground && m_service->running())
        m_service->stop();
}

} // namespace orvane::transfer
