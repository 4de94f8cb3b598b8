import QtQuick
import Orvane.Design

// The small switch of the bot pages' rows: a drawing only, the row around it
// takes the taps. Muted: shown off-coloured (the thumb stays where the value
// puts it) while the switch cannot take effect yet.
Item {
    id: root
    property bool value: false
    property bool enabled: true
    property bool muted: false

    implicitWidth: 38
    implicitHeight: 22
    opacity: root.enabled && !root.muted ? 1 : 0.52
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.value ? "已开启" : "已关闭"
    Accessible.checked: root.value
    Behavior on opacity { NumberAnimation { duration: 160 } }

    RoundRect {
        anchors.fill: parent
        radius: 11
        color: root.value && !root.muted ? Tokens.palette.accent : Tokens.palette.fill
        Behavior on color { ColorAnimation { duration: 160 } }
    }
    RoundRect {
        width: 18
        height: 18
        radius: 9
        y: 2
        x: root.value ? root.width - width - 2 : 2
        color: "white"
        Behavior on x { NumberAnimation { duration: 160 } }
    }
}
