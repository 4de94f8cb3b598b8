/*
 * Feeds the wallet's detail layer from a TicketWalletDetail: the card copies its ticket,
 * placeholder lines and height on cardChanged, and the stub takes the list ticket on
 * pickedChanged. The card also registers itself with the detail as capture boundary. Its capture()
 * turns the current spec into a size, a background and a paint function holding its own copy of
 * the spec.
 */
#include "features/tickets/presentation/wallet/detail/ticket_wallet_card.h"

#include <QPainter>

namespace orvane::tickets {

TicketCapture ticketCardCapture(TicketCardSpec spec)
{
    spec.tilt = {};
    const TicketSkin &skin = spec.skin ? *spec.skin : TicketSkin::of(TicketEra::modern, false);
    // Written back so that the card is painted with the same skin that gives the background, also
    // when the fallback was taken.
    spec.skin = &skin;
    TicketCapture capture;
    capture.size = QSizeF(walletdetail::boundaryWidth, spec.height + 2 * walletdetail::cardMargin);
    capture.background = QColor::fromRgba(skin.background);
    // The skins are process-wide constants and the painters keep their
    // caches under locks: the copied card description is all the worker touches.
    capture.paint = [spec](QPainter &painter) {
        painter.translate(walletdetail::cardMargin, walletdetail::cardMargin);
        paintTicketCard(painter, spec);
    };
    return capture;
}

TicketWalletCardItem::TicketWalletCardItem(QQuickItem *parent) : TicketCardItem(parent) {}

TicketWalletCardItem::~TicketWalletCardItem()
{
    // The QPointer reads null if the detail was destroyed first.
    if (m_detail)
        m_detail->setCaptureBoundary(nullptr);
}

void TicketWalletCardItem::setDetail(TicketWalletDetail *detail)
{
    if (detail == m_detail)
        return;
    if (m_detail) {
        // Cut before m_detail moves on, or the old detail's cardChanged would still run follow(),
        // which reads the new one.
        disconnect(m_cardChanged);
        m_detail->setCaptureBoundary(nullptr);
    }
    m_detail = detail;
    if (m_detail) {
        m_detail->setCaptureBoundary(this);
        m_cardChanged = connect(m_detail, &TicketWalletDetail::cardChanged, this, &TicketWalletCardItem::follow);
        follow();
    }
    emit detailChanged();
}

void TicketWalletCardItem::follow()
{
    if (!m_detail)
        return;
    setTicket(m_detail->cardTicket());
    setPlaceholderLines(m_detail->placeholderLines());
    setHeight(m_detail->cardHeight());
}

TicketCapture TicketWalletCardItem::capture() const
{
    return ticketCardCapture(spec());
}

void TicketWalletLiftStubItem::setDetail(TicketWalletDetail *detail)
{
    if (detail == m_detail)
        return;
    disconnect(m_picked);
    m_detail = detail;
    if (m_detail) {
        const auto follow = [this] {
            // On unpick the stub keeps its last ticket, so it still has something to draw while it
            // fades.
            if (m_detail && m_detail->picked())
                setTicket(m_detail->listTicket());
        };
        m_picked = connect(m_detail, &TicketWalletDetail::pickedChanged, this, follow);
        follow();
    }
    emit detailChanged();
}

} // namespace orvane::tickets
