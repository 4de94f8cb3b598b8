/*
 * Adds the transfer feature's providers to a registry, skipping a name that is already there. An
 * entry registered earlier under the same name therefore stays in force, and a second call with
 * the same registry adds nothing. The order of the checks does not matter, as each looks at its
 * own name.
 */
#include "core/providers/provider_registry.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/application/transfer_openings.h"
#include "features/transfer/application/transfer_sheet_controller.h"

namespace orvane::transfer::detail {

void registerTransferScreenProviders(ProviderRegistry &registry)
{
    if (!registry.contains(lanAdvertisedUserProvider.name()))
        registry.add(lanAdvertisedUserProvider);
    if (!registry.contains(lanPeersProvider.name()))
        registry.add(lanPeersProvider);
    if (!registry.contains(eligibleTransferPeersProvider.name()))
        registry.add(eligibleTransferPeersProvider);
    if (!registry.contains(transferSheetProvider.name()))
        registry.add(transferSheetProvider);
    if (!registry.contains(transferIncomingProvider.name()))
        registry.add(transferIncomingProvider);
}

} // namespace orvane::transfer::detail
