import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// A quiet secondary action, 36 px high; with requireOnline it is drawn
// disabled while the client is offline.
RoundRect {
    id: button
    property string label: ""
    property string icon: ""
    property bool hasAction: true
    property bool requireOnline: false
    property color tint: Tokens.palette.textPrimary
    signal triggered()

    readonly property bool tappable: button.hasAction && (!button.requireOnline || Editor.online)
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 28
    radius: height / 2
    color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.1)
    opacity: tappable ? 1 : 0.5
    border.width: activeFocus ? 2 : 0
    border.color: Tokens.palette.accent
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: if (button.tappable) button.triggered()
    Keys.onReturnPressed: if (button.tappable) button.triggered()
    Keys.onSpacePressed: if (button.tappable) button.triggered()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        // A kit icon by name; any other text is drawn as a glyph.
        KitIcon { id: glyph; visible: glyph.known; anchors.verticalCenter: parent.verticalCenter; width: 15; height: 15; name: button.icon; color: button.tint; Accessible.ignored: true }
        Text { visible: button.icon.length > 0 && !glyph.known; anchors.verticalCenter: parent.verticalCenter; text: button.icon; textFormat: Text.PlainText; color: button.tint; font.pixelSize: 15; Accessible.ignored: true }
        Text { anchors.verticalCenter: parent.verticalCenter; text: button.label; textFormat: Text.PlainText; color: button.tint; font: Tokens.labelFont(13.5, 600) }
    }
    TapHandler { enabled: button.tappable; onTapped: button.triggered() }
}
