import QtQuick
import Orvane.Design
import Orvane.Editor
import Orvane.Widgets

// Copies its text to the clipboard and says so for 1.8 s after the last copy.
RoundRect {
    id: button
    property string label: "复制"
    property string copiedLabel: "已复制"
    property string textToCopy: ""
    // A kit icon name (KitIcon); the check mark replaces it while "copied" shows.
    property string icon: "copy"

    V2CopyController { id: copier }

    implicitHeight: 38
    implicitWidth: row.implicitWidth + 28
    radius: height / 2
    readonly property color success: Tokens.palette.success
    color: copier.copied ? Qt.rgba(success.r, success.g, success.b, Tokens.isDark ? 0.22 : 0.14) : Tokens.palette.fill
    border.width: copier.copied ? 1 : (activeFocus ? 2 : 0)
    border.color: copier.copied ? Qt.rgba(success.r, success.g, success.b, 0.45) : Tokens.palette.accent
    Behavior on color { ColorAnimation { duration: 180 } }
    scale: tap.pressed ? 0.99 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: copier.copied ? button.copiedLabel : button.label
    Accessible.onPressAction: copier.copy(button.textToCopy)
    Keys.onReturnPressed: copier.copy(button.textToCopy)
    Keys.onSpacePressed: copier.copy(button.textToCopy)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !copier.copied && button.icon.length > 0
            name: button.icon
            size: 15
            color: Tokens.palette.textPrimary
            Accessible.ignored: true
        }
        Text {
            text: copier.copied ? button.copiedLabel + " ✓" : button.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: copier.copied ? button.success : Tokens.palette.textPrimary
            font: Tokens.labelFont(13.5, 600)
        }
    }
    TapHandler { id: tap; onTapped: copier.copy(button.textToCopy) }
}
