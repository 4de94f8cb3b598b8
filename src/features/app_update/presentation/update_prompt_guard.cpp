/*
 * Keeps the item registered as a pop guard on the route that contains it. attachToRoute looks the
 * route up on completion and again whenever the parent or scene changes, moving the registration
 * if the route differs; the destructor withdraws it.
 */
#include "features/app_update/presentation/update_prompt_guard.h"

namespace orvane::appupdate {

UpdatePromptGuard::UpdatePromptGuard(QQuickItem *parent) : QQuickItem(parent) {}

UpdatePromptGuard::~UpdatePromptGuard()
{
    if (m_route)
        m_route->removeGuard(this);
}

void UpdatePromptGuard::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    // m_locked is already set here, so a popAllowed() call made during the notification gets the
    // new answer.
    if (m_route)
        m_route->notifyGuardsChanged();
    emit lockedChanged();
}

void UpdatePromptGuard::componentComplete()
{
    QQuickItem::componentComplete();
    attachToRoute();
}

void UpdatePromptGuard::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        attachToRoute();
}

void UpdatePromptGuard::attachToRoute()
{
    OrvaneRoute *route = routeOf(this);
    if (route == m_route)
        return;
    if (m_route)
        m_route->removeGuard(this);
    m_route = route;
    if (m_route)
        m_route->addGuard(this, this);
}

} // namespace orvane::appupdate
