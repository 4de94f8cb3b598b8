import QtQuick
import Orvane.Design
import Orvane.Chat

// The bubble around a text, a fallback label or an expired attachment: the
// style's radius on the outer corners, tightened toward the neighbours of
// its sender group; accent-filled for own messages, card-coloured (tinted
// gold when highlighted) for others.
Item {
    id: root
    property bool mine: false
    property bool groupedWithOlder: false
    property bool lastInGroup: true
    property bool highlighted: false
    property real radius: 20
    default property alias content: inner.data

    readonly property bool dark: Tokens.palette.isDark
    readonly property chatBubbleCorners corners: ChatBubbleRules.corners(root.mine, root.groupedWithOlder,
                                                                         root.lastInGroup, root.radius)
    readonly property color fill: root.mine ? Tokens.palette.accent
                                            : (root.highlighted ? Qt.tint(Tokens.palette.card, Qt.rgba(
                                                                              Tokens.palette.gold.r,
                                                                              Tokens.palette.gold.g,
                                                                              Tokens.palette.gold.b, 0.08))
                                                                : Tokens.palette.card)

    implicitWidth: inner.childrenRect.width + 28
    implicitHeight: inner.childrenRect.height + 20

    ChatRowBubble {
        objectName: "text-bubble-shape"
        x: -shadowBlur
        y: -shadowBlur
        width: root.width + 2 * shadowBlur
        height: root.height + 2 * shadowBlur
        color: root.fill
        topLeft: root.corners.topLeft
        topRight: root.corners.topRight
        bottomRight: root.corners.bottomRight
        bottomLeft: root.corners.bottomLeft
        borderWidth: root.mine ? 0 : (root.highlighted ? 1.4 : 1)
        borderColor: root.mine ? "transparent"
                               : (root.highlighted ? Qt.rgba(Tokens.palette.gold.r, Tokens.palette.gold.g,
                                                             Tokens.palette.gold.b, 0.7)
                                                   : Tokens.palette.divider)
        shadowColor: root.mine ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b,
                                         root.dark ? 0.4 : 0.24)
                               : Qt.rgba(0, 0, 0, root.dark ? 0.18 : 0.04)
        shadowOffset: root.mine ? 4 : 2
        shadowBlur: root.mine ? 12 : 8
    }
    Item {
        id: inner
        x: 14
        y: 10
        width: childrenRect.width
        height: childrenRect.height
    }
}
