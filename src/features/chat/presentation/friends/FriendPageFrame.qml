import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The frame of the friend pages: the content, at most 1200 px wide, over a
// bottom bar with "返回" and, when `refreshable`, a refresh (refreshRequested()).
Item {
    id: frame
    default property alias content: column.data
    property bool refreshable: false
    property bool refreshing: false
    signal refreshRequested()

    function back() {
        if (OrvaneModals.routeOf(frame))
            OrvaneModals.routeOf(frame).maybePop()
    }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: bar.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 1200)
        contentHeight: column.height + 24
        clip: true
        Column {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
        }
    }
    Row {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        QuietButton {
            objectName: "friend-page-back"
            text: "返回"
            icon: "back"
            onClicked: frame.back()
        }
        QuietButton {
            objectName: "friend-page-refresh"
            visible: frame.refreshable
            text: "刷新"
            icon: "refresh"
            enabled: !frame.refreshing
            onClicked: frame.refreshRequested()
        }
    }
}
