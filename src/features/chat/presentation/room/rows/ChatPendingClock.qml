import QtQuick
import Orvane.Design
import Orvane.Widgets

// The clock beside an own message that is still being sent: invisible for
// the first 800 ms, then fading in over 200 ms, so fast sends never show it.
Item {
    id: root
    property color color: Tokens.palette.textTertiary
    property bool shown: false
    implicitWidth: 14
    implicitHeight: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: "发送中"

    Timer {
        interval: 800
        running: true
        onTriggered: root.shown = true
    }
    KitIcon {
        objectName: "pending-clock-icon"
        anchors.fill: parent
        name: "clock"
        color: root.color
        opacity: root.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
