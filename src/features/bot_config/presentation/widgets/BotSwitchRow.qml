import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// A settings row with the mini switch at its end; a tap flips the value.
GroupedRow {
    id: row
    property bool checked: false
    property bool rowEnabled: true
    property bool muted: false
    property color litColor: Tokens.palette.accent
    signal toggled(bool value)

    iconColor: row.checked ? row.litColor : Tokens.palette.textSecondary
    chevron: false
    // The row keeps the switch's place; the switch itself is drawn over it.
    trailing: Component {
        Item {
            width: 38
            height: 22
        }
    }
    BotMiniSwitch {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        value: row.checked
        enabled: row.rowEnabled
        muted: row.muted
    }
    tappable: row.rowEnabled
    onClicked: row.toggled(!row.checked)
}
