import QtQuick
import Orvane.Design
import Orvane.Widgets

// A small status pill: filled with the colour, or outlined.
RoundRect {
    id: root
    property string text: ""
    required property color tone
    property string icon: ""
    property bool filled: true

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: filled ? Qt.rgba(tone.r, tone.g, tone.b, Tokens.isDark ? 0.18 : 0.10) : "transparent"
    border.width: filled ? 0 : 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        KitIcon {
            visible: root.icon !== ""
            name: root.icon
            size: 12
            color: root.tone
            anchors.verticalCenter: parent.verticalCenter
        }
        RoundRect {
            visible: root.icon === ""
            width: 6
            height: 6
            radius: 3
            color: root.tone
            anchors.verticalCenter: parent.verticalCenter
        }
        KitText {
            text: root.text
            color: root.tone
            font: Tokens.labelFont(12, 600)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
