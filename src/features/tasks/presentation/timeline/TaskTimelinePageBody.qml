pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The timeline page's content over its controller.
Item {
    id: page
    required property TaskTimelinePageController controller
    required property string taskTitle
    readonly property int mode: page.controller.mode
    signal back()

    function toneColor(tone: int): color {
        switch (tone) {
        case TaskTimelinePageController.Accent: return Tokens.palette.accent
        case TaskTimelinePageController.Success: return Tokens.palette.success
        case TaskTimelinePageController.Danger: return Tokens.palette.danger
        case TaskTimelinePageController.Violet: return Tokens.palette.violet
        case TaskTimelinePageController.Secondary: return Tokens.palette.textSecondary
        default: return Tokens.palette.textTertiary
        }
    }

    ListView {
        id: list
        objectName: "timeline-list"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: page.mode === TaskTimelinePageController.List ? page.controller.rows : null
        readonly property real columnWidth: Math.max(0, Math.min(760, list.width - 32))
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (page.mode === TaskTimelinePageController.List && list.contentY - list.originY + list.topMargin < -40) page.controller.refresh()

        // The page above the rows and the tail below them scroll with the rows.
        topMargin: head.height
        bottomMargin: tail.height
        property bool pinnedTop: true
        // After the layout pass that changed the height.
        Timer { id: topTimer; interval: 0; onTriggered: list.toTop() }
        function toTop() { list.contentY = list.originY - list.topMargin }
        onMovementEnded: list.pinnedTop = list.contentY <= list.originY - list.topMargin + 1
        Column {
            id: head
            parent: list.contentItem
            y: -head.height
            onHeightChanged: if (list.pinnedTop) topTimer.restart()
            x: (list.width - width) / 2
            width: list.columnWidth
            topPadding: 16
            VurirePageTitle {
                width: parent.width
                compact: true
                title: "活动记录"
                subtitle: page.taskTitle
            }
            Item { width: 1; height: page.mode === TaskTimelinePageController.List ? 8 : 16 }
            PaperCard {
                objectName: "timeline-soft-error"
                visible: page.mode === TaskTimelinePageController.List && page.controller.softError !== ""
                width: parent.width
                padding: 8
                borderColor: Qt.alpha(Tokens.palette.danger, 0.35)
                Row {
                    spacing: 10
                    leftPadding: 6
                    KitIcon {
                        name: "refresh"
                        color: Tokens.palette.danger
                        width: 18
                        height: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        width: list.columnWidth - 120
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        text: page.controller.softError
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Tokens.palette.danger
                        Accessible.name: text
                    }
                    PlazaQuietButton {
                        text: "重试"
                        onActivated: { page.controller.refresh() }
                    }
                }
            }
            Item { width: 1; height: page.mode === TaskTimelinePageController.List ? 8 : 0 }
            V2LoadingList {
                objectName: "timeline-skeleton"
                visible: page.mode === TaskTimelinePageController.Skeleton
                width: parent.width
                itemCount: 3
                minCardHeight: 72
            }
            V2ErrorState {
                objectName: "timeline-error"
                visible: page.mode === TaskTimelinePageController.Error
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller.errorInfo
                onRetry: page.controller.reload()
            }
            Item { width: 1; height: page.mode === TaskTimelinePageController.Empty ? 40 : 0 }
            V2EmptyState {
                objectName: "timeline-empty"
                visible: page.mode === TaskTimelinePageController.Empty
                width: parent.width
                height: visible ? 280 : 0
                title: "暂无动态"
                Accessible.name: "暂无动态"
            }
        }

        delegate: Item {
            id: entry
            required property string entryKey
            required property bool header
            required property bool firstHeader
            required property string label
            required property string time
            required property string actor
            required property string avatar
            required property string icon
            required property int tone
            required property bool lastOfDay

            x: (list.width - width) / 2
            width: list.columnWidth
            height: entry.header ? dayText.implicitHeight + (entry.firstHeader ? 4 : 22) + 10
                                 : Math.max(body.implicitHeight + 21, 44)

            Text {
                id: dayText
                objectName: "timeline-day-" + entry.entryKey
                visible: entry.header
                x: 4
                y: entry.firstHeader ? 4 : 22
                text: entry.label
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                lineHeight: 1.35
                color: Tokens.palette.textTertiary
                Accessible.role: Accessible.Heading
                Accessible.name: entry.label
            }
            Item {
                visible: !entry.header
                width: 36
                height: parent.height
                RoundRect {
                    id: dot
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: Qt.alpha(page.toneColor(entry.tone), Tokens.isDark ? 0.22 : 0.12)
                    KitIcon {
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        name: entry.icon
                        color: page.toneColor(entry.tone)
                    }
                }
                Rectangle {
                    objectName: "timeline-rail-" + entry.entryKey
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: dot.height + 4
                    width: 1
                    height: Math.max(0, parent.height - dot.height - 8)
                    color: entry.lastOfDay ? "transparent" : Tokens.palette.divider
                }
            }
            Column {
                id: body
                visible: !entry.header
                x: 46
                y: 3
                width: parent.width - 46
                spacing: 5
                Accessible.role: Accessible.StaticText
                Accessible.name: entry.label + " " + entry.time
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: entry.label
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Tokens.palette.textPrimary
                }
                Row {
                    spacing: 10
                    UserAvatar {
                        visible: entry.actor !== ""
                        name: entry.actor
                        spec: entry.avatar
                        size: 18
                        width: 18
                        height: 18
                    }
                    Text {
                        text: entry.time
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Tokens.palette.textTertiary
                    }
                }
            }
        }

        Item {
            id: tail
            parent: list.contentItem
            y: list.originY + list.contentHeight
            x: (list.width - width) / 2
            width: list.columnWidth
            height: page.mode !== TaskTimelinePageController.List ? 24 : spinner.visible ? 50 : older.visible ? 68 : 32
            KitSpinner {
                id: spinner
                visible: page.controller.loadingMore
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                width: 18
                height: 18
                stroke: 1.6
                color: Tokens.palette.accent
            }
            PlazaQuietButton {
                id: older
                objectName: "timeline-older"
                visible: !page.controller.loadingMore && page.controller.hasOlder
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                text: "更早的记录"
                onActivated: { page.controller.loadMore() }
            }
        }
    }
    TaskPageBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        onBack: page.back()
        onRefresh: page.controller.refresh()
    }
}
