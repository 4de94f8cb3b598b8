pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Chat

// Three equal tabs with their unread counts and the accent pill that follows
// the body's page, stretching between two pages.
Item {
    id: ribbon
    required property MessagesTabController controller
    property int selected: 0
    property real page: 0
    signal picked(int index)

    readonly property real tabWidth: width / 3
    implicitHeight: 42
    height: 42

    Row {
        anchors.fill: parent
        Repeater {
            model: 3
            delegate: Item {
                id: tabItem
                required property int index
                readonly property bool current: tabItem.index === ribbon.selected
                readonly property int count: tabItem.index === 0 ? ribbon.controller.messages
                                           : tabItem.index === 1 ? ribbon.controller.notifications
                                           : ribbon.controller.friendRequests
                readonly property string label: tabItem.index === 0 ? "会话" : tabItem.index === 1 ? "通知" : "好友"
                objectName: "messages-segment-" + tabItem.index
                width: ribbon.tabWidth
                height: ribbon.height
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: tabItem.count > 0 ? tabItem.label + " " + tabItem.count : tabItem.label
                Accessible.selected: tabItem.current
                Keys.onReturnPressed: tabItem.choose()
                Keys.onSpacePressed: tabItem.choose()
                function choose() {
                    if (ribbon.controller.pick(tabItem.index, ribbon.selected))
                        ribbon.picked(tabItem.index)
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    spacing: 5
                    Text {
                        text: tabItem.label
                        textFormat: Text.PlainText
                        font.pixelSize: tabItem.current ? 17 : 15
                        font.weight: tabItem.current ? Font.Bold : Font.Medium
                        font.letterSpacing: -0.1
                        lineHeight: 1.22
                        color: tabItem.current ? Tokens.palette.textPrimary : Tokens.palette.textTertiary
                        Behavior on font.pixelSize {
                            enabled: AmbientMotion.enabled
                            NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
                        }
                    }
                    UnreadSeal {
                        visible: tabItem.count > 0
                        anchors.verticalCenter: parent.verticalCenter
                        count: tabItem.count
                        size: 18
                    }
                }
                TapHandler { onTapped: tabItem.choose() }
                RoundRect {
                    visible: tabItem.activeFocus
                    anchors.fill: parent
                    color: "transparent"
                    border.color: Tokens.palette.accent
                    border.width: 1
                    radius: 8
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Tokens.palette.divider
    }
    RoundRect {
        objectName: "messages-ribbon-indicator"
        readonly property real pillWidth: ribbon.controller.indicatorWidth(ribbon.page)
        anchors.bottom: parent.bottom
        x: ribbon.controller.indicatorCenter(ribbon.page, ribbon.tabWidth) - pillWidth / 2
        width: pillWidth
        height: 4
        radius: 2
        color: Tokens.palette.accent
    }
}
