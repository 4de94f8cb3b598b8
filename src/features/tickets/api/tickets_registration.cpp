#include "features/tickets/api/tickets_face.h"

#include "core/providers/provider_registry.h"
#include "features/tickets/application/wallet/ticket_wallet_controller.h"

namespace orvane::tickets {

void registerTicketProviders(ProviderRegistry &registry)
{
    registry.add(ticketStyleProvider);
    registry.add(ticketFeedbackProvider);
    // The receipt wallet, by space id.
    registry.add(ticketWalletProvider);
}

} // namespace orvane::tickets
