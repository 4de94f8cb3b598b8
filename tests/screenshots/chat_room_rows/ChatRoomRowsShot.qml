import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Every kind of room row in a hall's list, newest at the bottom.
Rectangle {
    id: root
    required property ChatRoomRowModel rowModel
    readonly property real contentHeight: list.contentHeight + 32
    color: Tokens.palette.background

    ListView {
        id: list
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 16
        interactive: false
        verticalLayoutDirection: ListView.BottomToTop
        model: root.rowModel
        delegate: ChatMessageRow {
            width: list.width
            windowWidth: root.width
            myUserId: "me"
        }
    }
}
