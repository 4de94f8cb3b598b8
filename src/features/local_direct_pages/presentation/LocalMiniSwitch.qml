import QtQuick
import Orvane.Design

// A small switch that only shows a value; the row around it takes the taps.
Item {
    id: root
    property bool value: false
    property bool active: true

    implicitWidth: 38
    implicitHeight: 22
    opacity: root.active ? 1 : 0.52
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.value ? "已开启" : "已关闭"
    Accessible.checked: root.value

    RoundRect {
        anchors.fill: parent
        radius: 11
        color: root.value ? Tokens.palette.accent : Tokens.palette.fill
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
