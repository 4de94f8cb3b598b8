#include "tickets_detail/wallet_detail_shots.h"

#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/ticket_samples.h"
#include "support/page/page_harness.h"

#include <algorithm>

namespace orvane::screenshots {

using namespace orvane::tickets;

WalletDetailStage::WalletDetailStage(QObject *parent)
    : QObject(parent), m_receipts(std::make_unique<TicketReceiptStore>()),
      m_detail(new TicketWalletDetail(nullptr, *m_receipts, this))
{}

WalletDetailStage::~WalletDetailStage()
{
    delete m_detail;
}

void WalletDetailStage::open(double width, double height)
{
    const TicketData full = test_fixture::receiptTicket(5);
    m_receipts->put(full.id, full);
    TaskListItem item;
    item.id = full.id;
    item.title = full.title;
    item.counts.actionsTotal = 3;
    const double w = std::min(width - 32, 520.0);
    m_detail->pick(item, test_fixture::listRowReceipt(), QRectF((width - w) / 2, 260, w, 84), QSizeF(width, height),
                   {});
}

QVariantMap walletDetailProperties(test::PageHarness &page)
{
    auto *stage = new WalletDetailStage(&page.engine());
    return {{QStringLiteral("stage"), QVariant::fromValue<QObject *>(stage)},
            {QStringLiteral("detail"), QVariant::fromValue<QObject *>(stage->detail())}};
}

} // namespace orvane::screenshots
