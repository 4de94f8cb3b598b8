import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// A grouped row with a switch at its trailing end; the row takes the taps
// and reports them unless inert.
GroupedRow {
    id: row
    property bool checked: false
    property bool inert: false
    signal tapped()

    chevron: false
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: row.checked
    tappable: !(row.inert)
    onClicked: row.tapped()
    // Keeps the switch's room at the trailing end.
    trailing: Component {
        Item {
            width: 42
            height: 24
        }
    }
    HubSwitch {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        value: row.checked
        interactive: !row.inert
    }
}
