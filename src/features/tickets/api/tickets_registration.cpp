#include "features/tickets/api/tickets_face.h"

#include "core/providers/provider_registry.h"
#include "features/tickets/application/wallet/ticket_wallet_controller.h"
#include "features/tickets/presentation/scene/ticket_moment.h"

namespace orvane::tickets {

void registerTicketProviders(ProviderRegistry &registry)
{
    registry.add(ticketStyleProvider);
    registry.add(ticketFeedbackProvider);
    // The receipt wallet, by space id.
    registry.add(ticketWalletProvider);
    // The task pages and the banners play their moments through the task records' face.
    TaskTicketMoments::install([](Ref &ref) { return std::make_shared<TicketMomentPlayer>(ref); });
    if (!registry.contains(&taskTicketMomentsProvider))
        registry.add(taskTicketMomentsProvider);
}

} // namespace orvane::tickets
