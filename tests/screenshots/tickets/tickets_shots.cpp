#include "tickets/tickets_shots.h"

#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/ticket_samples.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

using namespace orvane::tickets;

void TicketSheetFiller::fill(QQuickItem *item, const QString &which) const
{
    if (auto *card = qobject_cast<TicketCardItem *>(item)) {
        if (which == QLatin1String("signed"))
            card->setTicket(test_fixture::receiptTicket(5));
        else if (which == QLatin1String("receipt"))
            card->setTicket(test_fixture::receiptTicket(0));
        else
            card->setTicket(test_fixture::orderTicket());
    } else if (auto *row = qobject_cast<TicketStubItem *>(item)) {
        row->setTicket(test_fixture::listRowReceipt());
    }
}

QVariantMap ticketSheetProperties(test::PageHarness &page, int era)
{
    auto *filler = new TicketSheetFiller(&page.engine());
    return {{QStringLiteral("era"), era}, {QStringLiteral("filler"), QVariant::fromValue<QObject *>(filler)}};
}

} // namespace orvane::screenshots
