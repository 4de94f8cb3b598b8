#include "features/bot_config/application/bot_create_registration.h"

#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/local_hosts/api/local_host_registration.h"

namespace orvane::botconfig {

void registerBotCreateProviders(ProviderRegistry &registry)
{
    localhosts::registerLocalHostProviders(registry);
    registry.add(localDirectModelListerProvider);
    registry.add(characterCardLibraryProvider);
    registry.add(createOrvaneBotPageProvider);
}

} // namespace orvane::botconfig
