import QtQuick
import Orvane.Design
import Orvane.Widgets

// The round mark of a chosen file: accent with a white check, else a dark veil.
RoundRect {
    id: root
    property bool selected: false

    width: 22
    height: 22
    radius: 11
    border.width: 1.6
    border.color: "white"
    color: root.selected ? Tokens.palette.accent : Qt.rgba(0, 0, 0, 0.25)
    Behavior on color {
        ColorAnimation { duration: 140 }
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.selected ? "已选" : "未选"
    Accessible.checked: root.selected

    KitIcon {
        anchors.centerIn: parent
        width: 14
        height: 14
        name: "check"
        color: "white"
        opacity: root.selected ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 140 }
        }
    }
}
