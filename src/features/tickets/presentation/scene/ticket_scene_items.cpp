#include "features/tickets/presentation/scene/ticket_scene_items.h"

namespace orvane::tickets {

TicketSceneCardItem::TicketSceneCardItem(QQuickItem *parent) : TicketCardItem(parent) {}

void TicketSceneCardItem::setScene(TicketSceneController *scene)
{
    if (m_scene == scene)
        return;
    m_scene = scene;
    if (scene)
        setTicket(scene->data());
    emit sceneChanged();
}

void TicketSceneLook::setEra(TicketEra era)
{
    if (m_era == era)
        return;
    m_era = era;
    emit lookChanged();
}

void TicketSceneLook::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit lookChanged();
}

QColor TicketSceneLook::slotShadowClear() const
{
    QColor c = slotShadow();
    c.setAlpha(0);
    return c;
}

QString TicketSceneLook::fontFamily() const
{
    const QStringList families = skin().families();
    return families.isEmpty() ? QString() : families.first();
}

} // namespace orvane::tickets
