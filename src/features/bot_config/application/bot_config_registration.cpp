#include "features/bot_config/application/bot_config_registration.h"

namespace orvane::botconfig {

void registerBotConfigProviders(ProviderRegistry &registry)
{
    (void)registry;
}

} // namespace orvane::botconfig
