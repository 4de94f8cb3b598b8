pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// What the task detail page shows of its controller: the voided and
// refresh-failure banners, the header, the gate path, the item sections, the
// information and the actions, with a bottom bar of share, timeline and
// edit. The routes it hands on are the signals of `actions`.
Item {
    id: page

    required property TaskDetailController controller
    property bool canGoBack: false
    readonly property DetailActions actions: detailActions
    // The whole page's height, for a window grown to show all of it.
    readonly property real contentHeight: scroller.contentHeight + bottomBar.height
    // The page's own width decides between one and two columns: inside a split
    // pane the page is narrower than its window.
    readonly property bool wide: page.width >= 1024
    // Room below the last card, so that neither the bottom bar nor a bar the
    // host floats over the page covers it.
    property real bottomInset: 24

    DetailActions {
        id: detailActions
        controller: page.controller
        context: page
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }

    Flickable {
        id: scroller
        objectName: "detail-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        contentWidth: width
        contentHeight: body.height + 20 + page.bottomInset
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // Pulled down past the top: a loud reload.
        onDragEnded: {
            if (scroller.contentY < -72 && page.controller.hasSnapshot)
                page.controller.reloadLoudly()
        }

        Item {
            id: body
            readonly property real side: page.width >= 600 ? 24 : 16
            x: Math.max(side, (page.width - 1120) / 2)
            y: 20
            width: Math.min(1120, page.width - 2 * side)
            height: content.height

            Column {
                id: content
                width: parent.width
                spacing: 16

                DetailSkeleton {
                    width: parent.width
                    visible: page.controller.awaitingTask
                }
                Item {
                    width: parent.width
                    visible: page.controller.failed
                    height: visible ? errorCard.height : 0
                    DetailErrorCard {
                        id: errorCard
                        width: Math.min(520, parent.width)
                        anchors.horizontalCenter: parent.horizontalCenter
                        controller: page.controller
                    }
                }
                DetailBanner {
                    objectName: "detail-cancelled-banner"
                    width: parent.width
                    visible: page.controller.cancelled
                    icon: "blocked"
                    heading: "这个任务已作废"
                    text: page.controller.cancelledText
                }
                DetailBanner {
                    objectName: "detail-soft-banner"
                    width: parent.width
                    visible: page.controller.softBanner !== ""
                    icon: "refresh"
                    fillAlpha: 0
                    borderAlpha: 0.35
                    text: page.controller.softBanner
                    buttonText: "重试"
                    onButtonTapped: page.controller.refreshQuietly()
                }

                Row {
                    id: columns
                    width: parent.width
                    visible: page.controller.hasSnapshot
                    spacing: page.wide ? 28 : 0
                    Column {
                        id: mainColumn
                        width: page.wide ? parent.width - 28 - 320 : parent.width
                        spacing: 16
                        DetailHeader {
                            width: parent.width
                            controller: page.controller
                        }
                        DetailGatePath {
                            width: parent.width
                            stations: page.controller.stations
                        }
                        DetailSections {
                            id: itemSections
                            // What the scroller shows, in the sections' own coordinates.
                            readonly property real offset: body.y + content.y + columns.y + mainColumn.y + itemSections.y
                            width: parent.width
                            controller: page.controller
                            actions: detailActions
                            viewTop: scroller.contentY - itemSections.offset
                            viewBottom: scroller.contentY + scroller.height - itemSections.offset
                        }
                        // The footer below the items in one column.
                        Item {
                            id: narrowSlot
                            width: parent.width
                            visible: !page.wide
                            height: visible ? footer.height : 0
                        }
                    }
                    // ... and beside them in two.
                    Item {
                        id: sideSlot
                        width: 320
                        visible: page.wide
                        height: visible ? footer.height : 0
                    }
                }
            }
        }
    }

    DetailFooter {
        id: footer
        parent: page.wide ? sideSlot : narrowSlot
        width: page.wide ? sideSlot.width : narrowSlot.width
        controller: page.controller
        onExportTapped: page.controller.exportAudit()
        onClearUrgentTapped: detailActions.askClearUrgent()
        onVoidTapped: detailActions.askVoid()
        onDeleteTapped: detailActions.askDelete()
    }

    DetailBottomBar {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        controller: page.controller
        actions: detailActions
        canGoBack: page.canGoBack
    }
}
