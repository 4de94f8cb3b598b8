import QtQuick
import Orvane.Design
import Orvane.Widgets

// The line above the first unread message.
Item {
    id: root
    implicitHeight: 32
    Accessible.role: Accessible.Separator
    Accessible.name: "以下是新消息"

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: 0
        width: (root.width - label.implicitWidth) / 2 - 10
        height: 1
        color: Tokens.palette.accent
        opacity: 0.4
    }
    KitText {
        id: label
        anchors.centerIn: parent
        text: "以下是新消息"
        color: Tokens.palette.accent
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        width: (root.width - label.implicitWidth) / 2 - 10
        height: 1
        color: Tokens.palette.accent
        opacity: 0.4
    }
}
