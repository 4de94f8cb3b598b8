#pragma once

// The full receipts of the wallet's tasks by task id: the list's prefetch and
// a pick fill it, a reload from the top drops the tasks that changed or left.

#include "features/tickets/domain/ticket_models.h"

#include <QHash>
#include <QString>

namespace orvane::tickets {

class TicketReceiptStore {
public:
    const TicketData *find(const QString &taskId) const
    {
        const auto it = m_receipts.constFind(taskId);
        return it == m_receipts.constEnd() ? nullptr : &*it;
    }
    bool contains(const QString &taskId) const { return m_receipts.contains(taskId); }
    void put(const QString &taskId, TicketData receipt) { m_receipts.insert(taskId, std::move(receipt)); }
    void remove(const QString &taskId) { m_receipts.remove(taskId); }
    void clear() { m_receipts.clear(); }
    qsizetype size() const { return m_receipts.size(); }

private:
    QHash<QString, TicketData> m_receipts;
};

} // namespace orvane::tickets
