import QtQuick
import Orvane.Design
import Orvane.Widgets

// A space the token may reach: tinted with the accent and checked while chosen.
Pressable {
    id: chip
    property string text: ""
    property bool selected: false

    readonly property color accent: Tokens.palette.accent
    shape: "stadium"
    label: chip.text
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    opacity: chip.enabled ? 1 : 0.5
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chip.selected

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, Tokens.isDark ? 0.28 : 0.12)
                             : Tokens.palette.fill
        border.width: chip.activeFocus ? 1 : 0
        border.color: chip.accent
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitIcon {
            visible: chip.selected
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 14
            color: chip.accent
            Accessible.ignored: true
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            color: chip.selected ? chip.accent : Tokens.palette.textSecondary
            font: Tokens.labelFont(13, chip.selected ? 600 : 500)
        }
    }
}
