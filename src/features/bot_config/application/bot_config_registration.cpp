/*
 * Gathers the bot configuration providers into one registration call. It adds the bots page,
 * detail, route, quick profile, credential, avatar and token providers itself, then leaves the
 * creation page and the features it relies on to registerBotCreateProviders, using the same
 * registry throughout.
 */
#include "features/bot_config/application/bot_config_registration.h"

#include "features/bot_config/application/bot_create_registration.h"
#include "features/bot_config/application/bot_quick_profile_controller.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"
#include "features/bot_config/application/orvane_bot_detail_route.h"
#include "features/bot_config/application/orvane_bots_page_controller.h"

namespace orvane::botconfig {

void registerBotConfigProviders(ProviderRegistry &registry)
{
    registry.add(orvaneBotsPageProvider);
    registry.add(orvaneBotDetailProvider);
    registry.add(orvaneBotDetailRouteProvider);
    registry.add(botQuickProfileProvider);
    registry.add(directCredentialStoreProvider);
    registry.add(botAvatarPreparerProvider);
    registry.add(unstoredBotTokensProvider);
    registerBotCreateProviders(registry);
}

} // namespace orvane::botconfig
