import QtQuick
import Orvane.Design
import Orvane.Widgets

// A round icon action in a 44 × 44 tap area; hovering shows its label.
Item {
    id: button
    property string icon: ""
    property string label: ""
    property bool hasAction: true
    property color tint: Tokens.palette.textPrimary
    signal triggered()

    implicitWidth: 44
    implicitHeight: 44
    enabled: button.hasAction
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: if (button.hasAction) button.triggered()
    Keys.onReturnPressed: if (button.hasAction) button.triggered()
    Keys.onSpacePressed: if (button.hasAction) button.triggered()

    RoundRect {
        id: disc
        anchors.centerIn: parent
        width: 38
        height: 38
        radius: 19
        color: Tokens.palette.fill
        scale: tap.pressed ? 0.92 : 1
        border.width: button.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
        readonly property color iconColor: button.hasAction ? button.tint : Qt.rgba(Tokens.palette.textTertiary.r, Tokens.palette.textTertiary.g, Tokens.palette.textTertiary.b, 0.5)
        // A kit icon by name; any other text is drawn as a glyph.
        KitIcon {
            id: glyph
            anchors.centerIn: parent
            width: 19
            height: 19
            name: button.icon
            color: disc.iconColor
            Accessible.ignored: true
        }
        Text {
            visible: !glyph.known
            anchors.centerIn: parent
            text: button.icon
            textFormat: Text.PlainText
            font.pixelSize: 19
            color: disc.iconColor
            Accessible.ignored: true
        }
    }
    TapHandler { id: tap; onTapped: button.triggered() }
    OrvaneToolTip {
        target: button
        text: button.label
    }
}
