#pragma once

// What the wallet page draws with from C++: a receipt row's stub, and the
// back navigation that drops a picked receipt.

#include "features/tickets/application/wallet/ticket_wallet_controller.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/skins/ticket_skin_colors.h"

#include "shared/widgets/route/orvane_route.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane::tickets {

// The stub of one wallet row: the row's list ticket, drawn in the era's skin.
class TicketWalletStubItem : public orvane::tickets::TicketStubItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketWalletStub)
    Q_PROPERTY(orvane::tickets::TicketWalletRow row READ row WRITE setRow NOTIFY rowChanged FINAL)

public:
    explicit TicketWalletStubItem(QQuickItem *parent = nullptr) : TicketStubItem(parent) {}

    TicketWalletRow row() const { return m_row; }
    // This stub's box in `item`'s coordinates (the page stack's, for a pick).
    Q_INVOKABLE QRectF rectIn(QQuickItem *item) const { return mapRectToItem(item, QRectF(0, 0, width(), height())); }
    void setRow(const TicketWalletRow &row)
    {
        if (row == m_row)
            return;
        m_row = row;
        setTicket(row.ticket);
        emit rowChanged();
    }

signals:
    void rowChanged();

private:
    TicketWalletRow m_row;
};

// While a receipt is picked the page stays: a back navigation (the back
// key, a swipe, the pane's back) drops the receipt instead.
class TicketWalletPopGuard : public QQuickItem, public PopGuard {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::tickets::TicketWalletDetail *detail READ detail WRITE setDetail NOTIFY detailChanged FINAL)

public:
    explicit TicketWalletPopGuard(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    ~TicketWalletPopGuard() override;

    TicketWalletDetail *detail() const { return m_detail; }
    void setDetail(TicketWalletDetail *detail);
    bool popAllowed() const override { return !m_detail || !m_detail->picked(); }
    void popRefused(const QVariant &) override;

signals:
    void detailChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void attachToRoute();
    QPointer<TicketWalletDetail> m_detail;
    QPointer<OrvaneRoute> m_route;
    QMetaObject::Connection m_picked;
};

} // namespace orvane::tickets
