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
    trailing: Component {
        OrvaneSwitch {
            checked: row.on // qmllint disable unqualified
            enabled: row.enabledFlag // qmllint disable unqualified
            Accessible.name: row.title // qmllint disable unqualified
            onToggled: row.toggled(checked) // qmllint disable unqualified
        }
    }
}
