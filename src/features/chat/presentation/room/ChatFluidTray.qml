import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The composer tray as a card that grows out of a 44 × 44 button at its
// bottom-left corner: it opens over 520 ms and closes over 220 ms, its
// buttons appearing once the card has grown past 35 %. Without decorative
// motion it opens and closes at once.
Item {
    id: root
    property bool open: false
    // The tray's row of buttons, laid out at the full width.
    default property alias content: holder.data

    // 0 closed .. 1 open; closing runs it in reverse.
    property real t: root.open ? 1 : 0
    property bool closing: false
    readonly property real v: root.t
    readonly property real c: root.closing ? root.v * root.v : (root.v >= 1 ? 1 : 1 - Math.pow(2, -10 * root.v))
    readonly property real o: Math.max(0, Math.min(1, root.closing ? root.v / 0.45 : root.v / 0.14))
    readonly property real s: root.closing ? 0.86 + 0.14 * root.o : 1

    implicitHeight: root.v <= 0.001 ? 0 : card.height + 8 * root.c
    height: implicitHeight
    clip: false
    Accessible.role: Accessible.Grouping
    Accessible.name: "工具栏"
    visible: root.v > 0.001

    onOpenChanged: root.closing = !root.open
    Behavior on t {
        enabled: AmbientMotion.accents
        NumberAnimation {
            duration: root.open ? 520 : 220
        }
    }

    // The card's shadow, offset 8 down.
    RoundRect {
        x: card.x
        y: card.y + 8
        width: card.width
        height: card.height
        radius: card.radius
        color: "black"
        opacity: (Tokens.isDark ? 0.3 : 0.1) * root.c * root.o * 0.5
        transform: Scale {
            origin.x: 0
            origin.y: card.height - 8
            xScale: root.s
            yScale: root.s
        }
    }
    RoundRect {
        id: card
        objectName: "chat-fluid-tray-card"
        x: 0
        y: root.height - height - 8 * root.c
        width: 44 + (root.width - 44) * root.c
        height: 44 + 52 * root.c
        radius: 22 + 2 * root.c
        color: Tokens.palette.card
        clip: true
        opacity: root.o
        transform: Scale {
            origin.x: 0
            origin.y: card.height
            xScale: root.s
            yScale: root.s
        }
        Item {
            id: holder
            objectName: "chat-fluid-tray-buttons"
            x: 10
            y: card.height - 96 + 10
            width: root.width - 20
            height: 96 - 20
            opacity: Math.max(0, Math.min(1, (root.c - 0.35) / 0.65))
        }
    }
}
