import QtQuick
import Orvane.Design
import Orvane.Widgets

// A pill of the dark toolbar: its icon and label, tinted with `accent` while selected.
Pressable {
    id: chip
    property string icon: ""
    property string text: ""
    property bool selected: false
    property color accent: "#6E8DFF"

    label: chip.text
    shape: "stadium"
    pressedScale: 0.96
    implicitWidth: chipRow.implicitWidth + 24
    implicitHeight: 36
    Accessible.checkable: true
    Accessible.checked: chip.selected

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.22) : Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: chip.selected ? chip.accent : "transparent"
        Behavior on color { ColorAnimation { duration: 140 } }
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: chip.icon
                color: chip.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                color: chip.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
                font: Tokens.labelFont(13, 500)
            }
        }
    }
}
