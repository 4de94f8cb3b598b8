#include "features/bot_config/application/bot_config_registration.h"

#include "features/bot_config/application/bot_create_registration.h"

namespace orvane::botconfig {

void registerBotConfigProviders(ProviderRegistry &registry)
{
    (void)registry;
    registerBotCreateProviders(registry);
}

} // namespace orvane::botconfig
