#include "features/tickets/application/wallet/ticket_wallet_detail.h"

#include "features/tasks/api/task_repository.h"
#include "features/tickets/application/wallet/ticket_receipt_store.h"

namespace orvane::tickets {

TicketWalletDetail::TicketWalletDetail(std::shared_ptr<const TaskRepository> tasks, TicketReceiptStore &receipts,
                                       QObject *parent)
    : QObject(parent), m_tasks(std::move(tasks)), m_receipts(receipts)
{}

TicketWalletDetail::~TicketWalletDetail() = default;

void TicketWalletDetail::pick(const TaskListItem &item, const TicketData &, QRectF, QSizeF, QMarginsF)
{
    if (m_item)
        return;
    m_item = item;
    m_pickValue = 1;
    emit pickedChanged();
    emit pickValueChanged();
}

void TicketWalletDetail::unpick()
{
    if (!m_item)
        return;
    m_item.reset();
    m_pickValue = 0;
    emit pickValueChanged();
    emit pickedChanged();
}

} // namespace orvane::tickets
