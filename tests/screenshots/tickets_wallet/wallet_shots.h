#pragma once

#include <QVariantMap>

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// The demo space with three months of receipts (some direct), the ticket
// style on in the modern era.
void prepareTicketWallet(test::PageHarness &page);
// The wallet of the demo space.
QVariantMap ticketWalletProperties(test::PageHarness &page);

} // namespace orvane::screenshots
