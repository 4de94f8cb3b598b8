pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The incoming ticket of a task assignment: the order slip drops in below
// the banners, rests a moment and leaves; a tap or Escape skips it. Its end
// lets the tap route on to the task.
Pressable {
    id: slip
    property ticketView ticket
    property bool playing: false
    signal finished()

    objectName: "notification-ticket"
    width: Math.min(parent ? parent.width - 40 : 320, 320)
    height: 148
    radius: 6
    visible: slip.playing
    opacity: 0
    label: slip.ticket.title
    Accessible.role: Accessible.Button
    Accessible.name: slip.ticket.title
    activeFocusOnTab: true
    Keys.onEscapePressed: slip.finish()
    onClicked: slip.finish()

    onPlayingChanged: {
        if (slip.playing) {
            moment.restart()
            slip.forceActiveFocus()
        }
    }
    function finish() {
        moment.stop()
        if (slip.playing)
            slip.finished()
    }

    SequentialAnimation {
        id: moment
        PropertyAction { target: slip; property: "opacity"; value: 0 }
        PropertyAction { target: paper; property: "y"; value: -40 }
        ParallelAnimation {
            NumberAnimation { target: slip; property: "opacity"; to: 1; duration: 320; easing.type: Easing.OutCubic }
            NumberAnimation { target: paper; property: "y"; to: 0; duration: 420; easing.type: Easing.OutBack }
        }
        PauseAnimation { duration: 1300 }
        NumberAnimation { target: slip; property: "opacity"; to: 0; duration: 260 }
        ScriptAction { script: slip.finish() }
    }

    Rectangle {
        id: paper
        width: parent.width
        height: parent.height
        radius: 6
        color: Tokens.palette.card
        border.width: 1
        border.color: Tokens.palette.divider
        Column {
            x: 18
            y: 16
            width: parent.width - 36
            spacing: 8
            KitText {
                width: parent.width
                text: slip.ticket.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: Font.Bold
                color: Tokens.palette.textPrimary
            }
            KitText {
                width: parent.width
                visible: slip.ticket.peerName.length > 0
                text: slip.ticket.peerName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Tokens.palette.divider
            }
            KitText {
                width: parent.width
                text: slip.ticket.taskId
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.pixelSize: 11
                font.family: "monospace"
                color: Tokens.palette.textTertiary
            }
        }
    }
}
