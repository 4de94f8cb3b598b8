/*
 * Registers what the new-bot page needs: local hosts and character cards through their own
 * features' functions, plus the direct model lister and the page provider itself.
 */
#include "features/bot_config/application/bot_create_registration.h"

#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/local_hosts/api/local_host_registration.h"

namespace orvane::botconfig {

void registerBotCreateProviders(ProviderRegistry &registry)
{
    localhosts::registerLocalHostProviders(registry);
    registry.add(localDirectModelListerProvider);
    charactercards::registerCharacterCardProviders(registry);
    registry.add(createOrvaneBotPageProvider);
}

} // namespace orvane::botconfig
