#include "features/tickets/api/tickets_face.h"

#include "core/providers/provider_registry.h"

namespace orvane::tickets {

void registerTicketProviders(ProviderRegistry &registry)
{
    registry.add(ticketStyleProvider);
    registry.add(ticketFeedbackProvider);
}

} // namespace orvane::tickets
