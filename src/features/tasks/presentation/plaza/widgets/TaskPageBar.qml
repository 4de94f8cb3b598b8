import QtQuick
import Orvane.Design
import Orvane.Widgets

// The bottom bar of the archive, the recycle bin and the timeline: 返回 and 刷新.
Item {
    id: bar
    signal back()
    signal refresh()
    implicitHeight: 72

    RoundRect {
        x: 12
        y: 6
        width: bar.width - 24
        height: 56
        radius: 28
        color: Qt.alpha(Tokens.palette.elevated, 0.92)
        border.width: 1
        border.color: Tokens.palette.divider
        QuietButton {
            objectName: "page-back"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            text: "返回"
            onClicked: bar.back()
        }
        QuietButton {
            objectName: "page-refresh"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "refresh"
            text: "刷新"
            onClicked: bar.refresh()
        }
    }
}
