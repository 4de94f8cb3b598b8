import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The oldest end of the room list: a spinner while older history can still
// be loaded, else the card that marks the beginning of the conversation.
Item {
    id: root
    property bool hasMoreBefore: false
    property string title: ""
    property color tone: Tokens.palette.accent
    implicitHeight: root.hasMoreBefore ? 16 + 24 : origin.height + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: root.hasMoreBefore ? "正在加载更早的消息" : "会话的开始：" + root.title

    KitSpinner {
        objectName: "history-end-spinner"
        anchors.centerIn: parent
        width: 16
        height: 16
        visible: root.hasMoreBefore
        stroke: 1.4
        color: Tokens.palette.accent
    }
    Column {
        id: origin
        objectName: "history-end-origin"
        visible: !root.hasMoreBefore
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.14)
            ChatGlyph {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: "forum"
                color: root.tone
            }
        }
        KitText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            color: Tokens.palette.textPrimary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
