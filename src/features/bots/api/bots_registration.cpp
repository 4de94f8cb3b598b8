/*
 * Adds the bots feature's nine providers to a registry, each only when no provider of that name is
 * there yet. Running it again on the same registry therefore adds nothing, and a provider entered
 * earlier under one of these names keeps its place.
 */
#include "features/bots/api/bots_registration.h"

#include "features/bots/api/bot_device_sessions.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/bots/application/bot_interaction_host.h"
#include "features/bots/application/bot_interactions.h"

namespace orvane::bots {

// Skips what is there already: the chat pages enter the bots they show.
void registerBotProviders(ProviderRegistry &registry)
{
    // The test goes by name, not by object, so a different provider already holding the name also
    // counts as present. A new provider of this feature needs its own pair of lines below.
    if (!registry.contains(botRepositoryProvider.name()))
        registry.add(botRepositoryProvider);
    if (!registry.contains(orvaneBotsRuntimeProvider.name()))
        registry.add(orvaneBotsRuntimeProvider);
    if (!registry.contains(orvaneBotRealtimeMetricsProvider.name()))
        registry.add(orvaneBotRealtimeMetricsProvider);
    if (!registry.contains(botLocalDirectMetricsProvider.name()))
        registry.add(botLocalDirectMetricsProvider);
    if (!registry.contains(botEffectiveMetricsProvider.name()))
        registry.add(botEffectiveMetricsProvider);
    if (!registry.contains(globalBotInteractionsProvider.name()))
        registry.add(globalBotInteractionsProvider);
    if (!registry.contains(orvaneBotInteractionsProvider.name()))
        registry.add(orvaneBotInteractionsProvider);
    if (!registry.contains(globalBotInteractionHostProvider.name()))
        registry.add(globalBotInteractionHostProvider);
    if (!registry.contains(botDeviceSessionsProvider.name()))
        registry.add(botDeviceSessionsProvider);
}

} // namespace orvane::bots
