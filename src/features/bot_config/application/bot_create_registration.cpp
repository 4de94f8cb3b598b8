#include "features/bot_config/application/bot_create_registration.h"

#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/bot_config/application/desktop_local_host_controller.h"
#include "features/bot_config/application/local_hosts_controller.h"
#include "features/bot_config/data/local_host_repository.h"

namespace orvane::botconfig {

void registerBotCreateProviders(ProviderRegistry &registry)
{
    registry.add(localHostRepositoryProvider);
    registry.add(localHostsProvider);
    registry.add(localHostDaemonCommandsProvider);
    registry.add(desktopLocalHostProvider);
    registry.add(localDirectModelListerProvider);
    registry.add(characterCardLibraryProvider);
    registry.add(createOrvaneBotPageProvider);
}

} // namespace orvane::botconfig
