import QtQuick
import Orvane.Design
import Orvane.Widgets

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

        OrvaneGlass {
            id: panel
            width: shake.width
            height: row.implicitHeight + 24
            radius: 20
            blur: 14

            Row {
                id: row
                x: 14
                y: 12
                width: panel.width - 14 - 12
                spacing: 0
                KitIcon {
                    y: 1
                    width: 18
                    height: 18
                    name: "error-outline"
                    color: Tokens.palette.danger
                    Accessible.ignored: true
                }
                Item { width: 10; height: 1 }
                Column {
                    width: row.width - 18 - 10 - 6 - 16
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
                Item { width: 6; height: 1 }
                KitIcon {
                    y: 2
                    width: 16
                    height: 16
                    name: "close"
                    color: Tokens.palette.textTertiary
                    Accessible.ignored: true
                }
            }
            // The keyboard focus ring, over the panel's own borders.
            ContinuousRect {
                visible: card.activeFocus
                anchors.fill: parent
                radius: 20
                color: "transparent"
                borderWidth: 2
                borderColor: Tokens.palette.accent
            }
        }
    }

    TapHandler { onTapped: card.dismissed() }
}
