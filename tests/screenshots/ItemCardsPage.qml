import QtQuick
import Orvane.Design
import Orvane.Tasks

// Item cards held in fixed states: ready, mid-drag, sealed, failed, blocked
// and awaiting a co-signature.
Flickable {
    id: page
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "条目卡片"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }

    required property TaskItemCardController ready
    required property TaskItemCardController midDrag
    required property TaskItemCardController sealed
    required property TaskItemCardController failed
    required property TaskItemCardController blocked
    required property TaskItemCardController cosign

    Column {
        id: column
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(560, page.width - 32)
        spacing: 16

        TaskItemCard {
            width: parent.width
            controller: page.ready
        }
        TaskItemCard {
            id: heldCard
            width: parent.width
            controller: page.midDrag
            // Held at 55 % once the card (and its controller) have their width.
            function hold() {
                if (heldCard.width <= 100)
                    return
                if (heldCard.controller.dragging)
                    heldCard.controller.dragCancel()
                heldCard.controller.dragStart(0)
                heldCard.controller.dragUpdate(-0.55 * (heldCard.width - 76))
            }
            onWidthChanged: Qt.callLater(heldCard.hold)
        }
        TaskItemCard {
            width: parent.width
            controller: page.sealed
        }
        TaskItemCard {
            width: parent.width
            controller: page.failed
        }
        TaskItemCard {
            width: parent.width
            controller: page.blocked
        }
        TaskItemCard {
            width: parent.width
            controller: page.cosign
        }
    }
}
