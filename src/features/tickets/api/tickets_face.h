#pragma once

// What other features use of tickets: the ticket records and the QR payload,
// the user's ticket style, and a signer's effective sticker with its colours
// (the sticker editor previews with the TicketSticker item of Orvane.Tickets),
// and the ticket moment: the full-screen scene a page awaits.

#include "features/tickets/application/ticket_style.h"
#include "features/tickets/domain/ticket_models.h"
#include "features/tickets/presentation/scene/ticket_moment.h"
#include "features/tickets/presentation/sticker/sticker_style.h"

namespace orvane {
class ProviderRegistry;
}

namespace orvane::tickets {

void registerTicketProviders(ProviderRegistry &registry);

} // namespace orvane::tickets
