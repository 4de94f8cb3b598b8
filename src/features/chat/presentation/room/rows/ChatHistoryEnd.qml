import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The oldest end of the room list: a spinner while older history can still
// be loaded, else the card that marks the beginning of the conversation (a
// shield in the room's colour, the title and who can read the room).
Item {
    id: root
    property bool hasMoreBefore: false
    // Within the list's view: the spinner turns only then.
    property bool inView: true
    property bool hall: true
    property string title: ""
    property string line: ""
    property color tone: Tokens.palette.accent
    implicitHeight: root.hasMoreBefore ? 16 + 24 : 18 + origin.height + 8
    Accessible.role: Accessible.StaticText
    Accessible.name: root.hasMoreBefore ? "正在加载更早的消息" : root.title

    KitSpinner {
        objectName: "history-end-spinner"
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: root.hasMoreBefore
        stroke: 1.4
        turning: root.inView
        color: Tokens.palette.accent
    }
    Column {
        id: origin
        objectName: "history-end-origin"
        visible: !root.hasMoreBefore
        x: 16
        y: 18
        width: Math.max(0, root.width - 32)
        ShieldBorder {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 72
            color: root.tone
            // Lifted 10 px from the bottom of the shield.
            VoiceGlyph {
                x: (parent.width - width) / 2
                y: (parent.height - 10 - height) / 2
                width: 24
                height: 24
                name: root.hall ? "" : "lock"
                visible: !root.hall
                color: "white"
            }
            ChatGlyph {
                x: (parent.width - width) / 2
                y: (parent.height - 10 - height) / 2
                width: 24
                height: 24
                name: "forum"
                visible: root.hall
                color: "white"
            }
        }
        Item {
            width: 1
            height: 10
        }
        KitText {
            objectName: "history-end-title"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, origin.width)
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(15, 700)
        }
        Item {
            width: 1
            height: 3
        }
        KitText {
            objectName: "history-end-line"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, origin.width)
            horizontalAlignment: Text.AlignHCenter
            text: root.line
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12, 400)
        }
    }
}
