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

} // namespace orvane::tickets
