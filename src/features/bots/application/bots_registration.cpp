/*
 * Adds the bot repository, runtime, metrics, interaction and interaction host providers to the
 * registry the caller passes in; it keeps no state of its own, so a new provider for this group
 * needs its own line here.
 */
#include "features/bots/application/bots_registration.h"

#include "features/bots/application/bot_interaction_host.h"
#include "features/bots/application/bot_interactions.h"
#include "features/bots/application/bot_runtime.h"
#include "features/bots/data/bot_repository.h"

namespace orvane::bots {

void registerBotProviders(ProviderRegistry &registry)
{
    registry.add(botRepositoryProvider);
    registry.add(orvaneBotsRuntimeProvider);
    registry.add(orvaneBotRealtimeMetricsProvider);
    registry.add(botLocalDirectMetricsProvider);
    registry.add(botEffectiveMetricsProvider);
    registry.add(globalBotInteractionsProvider);
    registry.add(orvaneBotInteractionsProvider);
    registry.add(globalBotInteractionHostProvider);
}

} // namespace orvane::bots
