#pragma once

// The ticket scene's C++ items: the card showing the scene's ticket, and the
// colours of the scene's era at the theme's brightness.

#include "features/tickets/application/scene/ticket_scene_controller.h"
#include "features/tickets/presentation/paper/ticket_paper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane::tickets {

// A TicketCard drawing the ticket of its scene.
class TicketSceneCardItem : public orvane::tickets::TicketCardItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketSceneCard)
    Q_PROPERTY(orvane::tickets::TicketSceneController *scene READ scene WRITE setScene NOTIFY sceneChanged FINAL)

public:
    explicit TicketSceneCardItem(QQuickItem *parent = nullptr);
    TicketSceneController *scene() const { return m_scene; }
    void setScene(TicketSceneController *scene);

signals:
    void sceneChanged();

private:
    QPointer<TicketSceneController> m_scene;
};

} // namespace orvane::tickets
