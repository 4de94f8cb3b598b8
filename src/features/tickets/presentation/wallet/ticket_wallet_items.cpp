/*
 * Keeps a pop guard registered with the route its item sits in, and notifies that route when the
 * detail's pick changes. Registration is tried once the component is complete and again when the
 * parent or window changes, and it is dropped when the window goes. A refused pop unpicks the
 * receipt.
 */
#include "features/tickets/presentation/wallet/ticket_wallet_items.h"

#include "features/tickets/presentation/skins/ticket_skin.h"

namespace orvane::tickets {

TicketWalletPopGuard::~TicketWalletPopGuard()
{
    if (OrvaneRoute *route = m_route.data())
        route->removeGuard(this);
}

void TicketWalletPopGuard::setDetail(TicketWalletDetail *detail)
{
    if (detail == m_detail)
        return;
    disconnect(m_picked);
    m_detail = detail;
    if (detail)
        m_picked = connect(detail, &TicketWalletDetail::pickedChanged, this, [this] {
            if (OrvaneRoute *route = m_route.data())
                route->notifyGuardsChanged();
        });
    emit detailChanged();
}

void TicketWalletPopGuard::popRefused(const QVariant &)
{
    if (m_detail)
        m_detail->unpick();
}

void TicketWalletPopGuard::componentComplete()
{
    QQuickItem::componentComplete();
    if (window())
        attachToRoute();
}

void TicketWalletPopGuard::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && !data.window) {
        if (OrvaneRoute *route = m_route.data())
            route->removeGuard(this);
        // Cleared so that a return to the same route registers again: attachToRoute() skips the
        // route it already holds.
        m_route = nullptr;
        return;
    }
    if ((change == ItemParentHasChanged && data.item && window()) || (change == ItemSceneChange && data.window))
        attachToRoute();
}

void TicketWalletPopGuard::attachToRoute()
{
    OrvaneRoute *route = routeOf(this);
    // Several triggers can find the same route, and this keeps the guard from being added twice.
    if (route == m_route.data())
        return;
    if (OrvaneRoute *old = m_route.data())
        old->removeGuard(this);
    m_route = route;
    if (route)
        route->addGuard(this, this);
}

} // namespace orvane::tickets
