pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// One task: the voided and refresh-failure banners, the header, the gate
// path, the item sections, the information and the actions, with a bottom
// bar of share, timeline and edit. Everything it shows and does goes through
// its model; the routes it hands on are the signals of `actions`.
Item {
    id: page
    objectName: "TaskDetailPage"

    property string taskId: ""
    property OrvaneRoute route: null
    readonly property TaskDetailPageModel model: detailModel
    readonly property DetailActions actions: detailActions
    // The whole page's height, for a window grown to show all of it.
    readonly property real contentHeight: scroller.contentHeight + bottomBar.height
    // The window, not the pane, decides between one and two columns.
    readonly property bool wide: (page.Window.window ? page.Window.width : page.width) >= 1024

    // The edit page closed: reload loudly.
    function editClosed() {
        detailModel.reload()
    }

    TaskDetailPageModel {
        id: detailModel
        taskId: page.taskId
    }
    DetailActions {
        id: detailActions
        model: detailModel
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
        contentHeight: body.height + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // Pulled down past the top: a loud reload.
        onDragEnded: {
            if (scroller.contentY < -72 && detailModel.hasSnapshot)
                detailModel.reload()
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
                    visible: detailModel.loading
                }
                Item {
                    width: parent.width
                    visible: detailModel.failed
                    height: visible ? errorCard.height : 0
                    DetailErrorCard {
                        id: errorCard
                        width: Math.min(520, parent.width)
                        anchors.horizontalCenter: parent.horizontalCenter
                        model: detailModel
                    }
                }
                DetailBanner {
                    objectName: "detail-cancelled-banner"
                    width: parent.width
                    visible: detailModel.cancelled
                    icon: "blocked"
                    heading: "这个任务已作废"
                    text: detailModel.cancelledText
                }
                DetailBanner {
                    objectName: "detail-soft-banner"
                    width: parent.width
                    visible: detailModel.softBanner !== ""
                    icon: "refresh"
                    fillAlpha: 0
                    borderAlpha: 0.35
                    text: detailModel.softBanner
                    buttonText: "重试"
                    onButtonTapped: detailModel.refreshSilently()
                }

                Row {
                    id: columns
                    width: parent.width
                    visible: detailModel.hasSnapshot
                    spacing: page.wide ? 28 : 0
                    Column {
                        id: mainColumn
                        width: page.wide ? parent.width - 28 - 320 : parent.width
                        spacing: 16
                        DetailHeader {
                            width: parent.width
                            model: detailModel
                        }
                        DetailGatePath {
                            width: parent.width
                            stations: detailModel.stations
                        }
                        DetailSections {
                            id: itemSections
                            // What the scroller shows, in the sections' own coordinates.
                            readonly property real offset: body.y + content.y + columns.y + mainColumn.y + itemSections.y
                            width: parent.width
                            model: detailModel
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
        model: detailModel
        onExportTapped: detailModel.exportAudit()
        onClearUrgentTapped: detailActions.askClearUrgent()
        onVoidTapped: detailActions.askVoid()
        onDeleteTapped: detailActions.askDelete()
    }

    DetailBottomBar {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        model: detailModel
        actions: detailActions
        canGoBack: page.route ? true : false
    }
}
