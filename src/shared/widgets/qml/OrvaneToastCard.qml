import QtQuick
import Orvane.Design

// One error toast: a frosted panel with the error icon, the message, the
// detail line and a close mark. A tap anywhere dismisses it. The entrance and
// the shake replay for every new sequence number.
Item {
    id: card
    required property int sequence
    required property string message
    property string detail: ""
    signal dismissed()

    implicitHeight: panel.height
    Accessible.role: Accessible.AlertMessage
    Accessible.name: card.detail.length > 0 ? card.message + "，" + card.detail : card.message
    activeFocusOnTab: true
    Keys.onEscapePressed: card.dismissed()
    Keys.onReturnPressed: card.dismissed()

    onSequenceChanged: entrance.restart()
    Component.onCompleted: entrance.restart()

    ParallelAnimation {
        id: entrance
        NumberAnimation { target: panel; property: "opacity"; from: 0; to: 1; duration: AmbientMotion.accents ? 180 : 0; easing.type: Easing.OutCubic }
        NumberAnimation { target: panel; property: "y"; from: 10; to: 0; duration: AmbientMotion.accents ? 180 : 0; easing.type: Easing.OutCubic }
    }

    ShakeX {
        id: shake
        width: card.width
        height: panel.height
        amplitude: 7
        trigger: card.sequence + ":" + card.message

        // Stand-in for the kit's frosted glass panel (OrvaneGlass).
        Rectangle {
            id: panel
            width: shake.width
            height: row.implicitHeight + 24
            radius: 20
            color: Qt.rgba(Tokens.palette.elevated.r, Tokens.palette.elevated.g, Tokens.palette.elevated.b, 0.92)
            border.width: card.activeFocus ? 2 : 1
            border.color: card.activeFocus ? Tokens.palette.accent : Tokens.palette.divider

            Row {
                id: row
                x: 14
                y: 12
                width: panel.width - 14 - 12
                spacing: 0
                Text {
                    y: 1
                    width: 28
                    text: "⊘"
                    color: Tokens.palette.danger
                    font.pixelSize: 18
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Column {
                    width: row.width - 28 - 22
                    spacing: 3
                    Text {
                        width: parent.width
                        text: card.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.palette.textPrimary
                        font.pixelSize: 14
                        lineHeight: 1.4
                    }
                    Text {
                        width: parent.width
                        visible: card.detail.length > 0
                        text: card.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.palette.textTertiary
                        font: Tokens.labelFont(11.5, 400)
                    }
                }
                Text {
                    leftPadding: 6
                    width: 22
                    text: "✕"
                    color: Tokens.palette.textTertiary
                    font.pixelSize: 16
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }
        }
    }

    TapHandler { onTapped: card.dismissed() }
}
