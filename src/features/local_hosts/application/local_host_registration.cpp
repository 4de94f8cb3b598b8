#include "features/local_hosts/api/local_host_registration.h"

#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/api/local_hosts_controller.h"

namespace orvane::localhosts {

void registerLocalHostProviders(ProviderRegistry &registry)
{
    registry.add(localHostRepositoryProvider);
    registry.add(localHostsProvider);
    registry.add(localHostDaemonCommandsProvider);
    registry.add(desktopLocalHostProvider);
}

} // namespace orvane::localhosts
