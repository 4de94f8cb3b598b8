import QtQuick
import Orvane.Widgets
import Orvane.Design

// The undo snackbar: an inverse bar with a check mark, the message, "撤销"
// and a progress line that runs out over the four seconds the bar lives.
Item {
    id: bar
    required property int sequence
    required property string message
    signal undo()

    implicitHeight: 44 + 2
    onSequenceChanged: progress.restart()

    EntranceSlide {
        width: bar.width
        height: bar.implicitHeight
        offset: Qt.point(0, 24)
        duration: 340

        ContinuousRect {
            id: body
            width: parent.width
            height: bar.implicitHeight
            radius: 18
            clip: true
            color: Tokens.palette.inverse

            Row {
                x: 14
                y: 10
                width: body.width - 14 - 6
                spacing: 10
                PopIn {
                    width: 18
                    height: 24
                    from: 0.72
                    duration: 340
                    trigger: bar.sequence
                    KitIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "check"
                        color: Tokens.palette.success
                        Accessible.ignored: true
                    }
                }
                Text {
                    width: parent.width - 18 - 10 - undoButton.width - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.message
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tokens.palette.onInverse
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                Text {
                    id: undoButton
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 4
                    text: "撤销"
                    textFormat: Text.PlainText
                    color: Tokens.palette.warning
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "撤销"
                    Accessible.onPressAction: bar.undo()
                    Keys.onReturnPressed: bar.undo()
                    Keys.onSpacePressed: bar.undo()
                    RoundRect {
                        anchors.fill: parent
                        visible: undoButton.activeFocus
                        color: "transparent"
                        radius: 6
                        border.width: 2
                        border.color: Tokens.palette.warning
                    }
                    TapHandler { onTapped: bar.undo() }
                }
            }

            Rectangle {
                id: line
                anchors.bottom: parent.bottom
                height: 2
                width: body.width
                color: Tokens.palette.warning
                opacity: 0.8
                NumberAnimation on width {
                    id: progress
                    from: body.width
                    to: 0
                    duration: 4000
                }
            }
        }
    }
}
