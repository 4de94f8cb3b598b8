import QtQuick
import Orvane.Design
import Orvane.Widgets

// A settings row with an on/off switch at its end; a tap anywhere on the row
// asks for the opposite value.
GroupedRow {
    id: row
    property bool on: false
    property bool enabledFlag: true
    signal toggled(bool wanted)
    chevron: false
    iconColor: row.on ? Tokens.palette.accent : Tokens.palette.muted
    tappable: row.enabledFlag
    onClicked: row.toggled(!row.on)
    // The row keeps the switch's place at its end (the row's content ends
    // 12 px in); the switch itself sits over it, a child of the row, so that
    // it reads the row directly.
    trailing: Component {
        Item {
            width: 44
            height: 26
        }
    }
    OrvaneSwitch {
        id: rowSwitch
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        checked: row.on
        enabled: row.enabledFlag
        Accessible.name: row.title
        onToggled: row.toggled(rowSwitch.checked)
    }
}
