import QtQuick
import Orvane.Design
import Orvane.Widgets

// A round badge with a line icon over a faint fill of its colour.
RoundRect {
    id: root

    property string icon: ""
    property color tint: Tokens.palette.accent

    implicitWidth: 44
    implicitHeight: 44
    radius: 22
    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, Tokens.isDark ? 0.18 : 0.10)

    KitIcon {
        anchors.centerIn: parent
        name: root.icon
        width: 21
        height: 21
        color: root.tint
    }
}
