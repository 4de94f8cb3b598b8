import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The page's main action: 46 px high, the busy label while busy, and drawn
// disabled while the client is offline (it follows the online flag without
// the page rebuilding it).
RoundRect {
    id: button
    property string label: ""
    property bool hasAction: true
    property bool busy: false
    property string busyLabel: "处理中…"
    property bool stretch: false
    property color tint: Tokens.palette.accent
    signal triggered()

    readonly property bool tappable: button.hasAction && !button.busy && Editor.online
    implicitHeight: 46
    implicitWidth: row.implicitWidth + 40
    width: stretch && parent ? parent.width : implicitWidth
    radius: height / 2
    color: tappable ? button.tint : Tokens.palette.fill
    border.width: activeFocus ? 2 : 0
    border.color: Tokens.palette.textPrimary
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.busy ? button.busyLabel : button.label
    Accessible.onPressAction: button.activate()
    Keys.onReturnPressed: button.activate()
    Keys.onSpacePressed: button.activate()
    // A pointer handler sees taps that a modal above it took: only a tap on
    // the top route counts.
    function activate(): void {
        if (button.tappable && !filter.onCoveredRoute())
            button.triggered()
    }
    TapFilter {
        id: filter
        target: button
    }
    scale: tap.pressed ? 0.97 : 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        KitSpinner {
            visible: button.busy
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            color: Tokens.palette.textTertiary
            Accessible.ignored: true
        }
        Text {
            text: button.busy ? button.busyLabel : button.label
            textFormat: Text.PlainText
            color: button.tappable ? Tokens.palette.onAccent : Tokens.palette.textTertiary
            font: Tokens.labelFont(15, 600)
        }
    }
    TapHandler {
        id: tap
        enabled: button.tappable
        onTapped: button.activate()
    }
}
