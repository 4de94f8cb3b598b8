#pragma once

#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/skins/ticket_skin.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane::tickets {

// The detail layer's card: the ticket the detail shows (the full receipt, or
// the list ticket with its placeholder rows), and the layer's capture
// boundary, which a save paints without its tilt.
class TicketWalletCardItem : public orvane::tickets::TicketCardItem, public TicketCaptureBoundary {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketWalletCard)
    Q_PROPERTY(orvane::tickets::TicketWalletDetail *detail READ detail WRITE setDetail NOTIFY detailChanged FINAL)

public:
    explicit TicketWalletCardItem(QQuickItem *parent = nullptr);
    ~TicketWalletCardItem() override;

    TicketWalletDetail *detail() const { return m_detail; }
    void setDetail(TicketWalletDetail *detail);

    TicketCapture capture() const override;

signals:
    void detailChanged();

private:
    void follow();

    QPointer<TicketWalletDetail> m_detail;
    QMetaObject::Connection m_cardChanged;
};

// The picked item's list ticket as the stub that fades out of the lift.
class TicketWalletLiftStubItem : public orvane::tickets::TicketStubItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketWalletLiftStub)
    Q_PROPERTY(orvane::tickets::TicketWalletDetail *detail READ detail WRITE setDetail NOTIFY detailChanged FINAL)

public:
    explicit TicketWalletLiftStubItem(QQuickItem *parent = nullptr) : TicketStubItem(parent) {}
    TicketWalletDetail *detail() const { return m_detail; }
    void setDetail(TicketWalletDetail *detail);

signals:
    void detailChanged();

private:
    QPointer<TicketWalletDetail> m_detail;
    QMetaObject::Connection m_picked;
};

// The capture of a card as a save paints it: `spec` untilted with its
// margin of 18 round it, on the skin's background.
TicketCapture ticketCardCapture(TicketCardSpec spec);

} // namespace orvane::tickets
