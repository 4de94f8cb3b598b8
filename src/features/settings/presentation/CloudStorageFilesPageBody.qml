pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The cloud files over their controller: the title with the total, the space
// and sort pills with select all, the file rows with "加载更多", and the bar
// with back, refresh and the purge button.
FocusScope {
    id: root
    required property CloudFilesController controller

    readonly property bool listed: root.controller.phase === CloudFilesController.Phase.Listed

    Connections {
        target: root.controller
        function onPurgeConfirmRequested(title: string, subtitle: string) {
            purgeDialog.title = title
            purgeDialog.subtitle = subtitle
            purgeDialog.open(root)
        }
    }
    OrvaneDialog {
        id: purgeDialog
        maxWidth: 440
        ModalEntry { label: "取消"; value: false; variant: "quiet" }
        ModalEntry { label: "清理"; value: true; variant: "inkDanger" }
        onConfirmed: root.controller.confirmPurge()
    }

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 760

        Flickable {
            id: scroller
            objectName: "cloud-files-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: Math.max(content.implicitHeight + 16 + bar.height + 28, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: root.controller.title
            onDragEnded: {
                if (scroller.contentY < -64)
                    root.controller.pullRefresh()
            }

            KitSpinner {
                id: pullIndicator
                visible: scroller.contentY < -8
                turning: pullIndicator.visible
                x: (scroller.width - width) / 2
                y: -Math.min(48, -scroller.contentY) + 12
                width: 22
                height: 22
                color: Tokens.palette.accent
                Accessible.ignored: true
            }

            Column {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 0

                VurirePageTitle {
                    objectName: "cloud-files-title"
                    width: parent.width
                    compact: true
                    title: root.controller.title
                    subtitle: root.controller.subtitle
                    Accessible.name: root.controller.title
                }
                Item { width: 1; height: 10 }

                Flickable {
                    objectName: "cloud-files-space-filter"
                    visible: root.controller.showSpaceFilter
                    width: parent.width
                    height: root.controller.showSpaceFilter ? 40 : 0
                    contentWidth: spaceRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: spaceRow
                        spacing: 8
                        Repeater {
                            model: root.controller.spacePills
                            delegate: CloudStorageFilesFilterPill {
                                id: spacePill
                                required property cloudFilterPill pill
                                objectName: spacePill.pill.key
                                text: spacePill.pill.label
                                selected: spacePill.pill.selected
                                onClicked: root.controller.chooseSpace(spacePill.pill.key)
                            }
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: 40
                    Flickable {
                        anchors.left: parent.left
                        anchors.right: selectAll.visible ? selectAll.left : parent.right
                        anchors.rightMargin: selectAll.visible ? 8 : 0
                        height: parent.height
                        contentWidth: sortRow.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        Row {
                            id: sortRow
                            spacing: 8
                            Repeater {
                                model: root.controller.sortPills
                                delegate: CloudStorageFilesFilterPill {
                                    id: sortPill
                                    required property cloudFilterPill pill
                                    objectName: "cloud-sort-" + sortPill.pill.key
                                    text: sortPill.pill.label
                                    selected: sortPill.pill.selected
                                    onClicked: root.controller.chooseSort(sortPill.pill.key)
                                }
                            }
                        }
                    }
                    QuietButton {
                        id: selectAll
                        objectName: "cloud-storage-select-all"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        buttonHeight: 32
                        visible: root.controller.selectAllShown
                        enabled: !root.controller.purging
                        text: root.controller.selectAllLabel
                        tint: Tokens.palette.accent
                        Accessible.name: root.controller.selectAllLabel
                        onClicked: root.controller.selectAll()
                    }
                }
                Item { width: 1; height: 8 }

                OrvaneErrorView {
                    objectName: "cloud-files-error"
                    visible: root.controller.phase === CloudFilesController.Phase.Failed
                    width: parent.width
                    message: root.controller.errorInfo.message
                    code: root.controller.errorInfo.code
                    requestId: root.controller.errorInfo.requestId
                    onRetry: root.controller.retry()
                }
                OrvaneEmptyState {
                    objectName: "cloud-files-empty"
                    visible: root.controller.phase === CloudFilesController.Phase.Empty
                    width: parent.width
                    title: "暂无文件"
                    body: "该分类下没有云端附件。"
                }
                V2LoadingList {
                    objectName: "cloud-files-loading"
                    visible: root.controller.phase === CloudFilesController.Phase.Loading
                    width: parent.width
                    itemCount: 5
                    minCardHeight: 64
                }
                GroupedSection {
                    objectName: "cloud-files-list"
                    visible: root.listed
                    width: parent.width
                    Repeater {
                        model: root.controller.files
                        delegate: CloudStorageFilesRow {
                            id: fileRow
                            required property cloudFileRow row
                            file: fileRow.row
                            selectable: !fileRow.row.locked && root.controller.canSelect
                            onClicked: root.controller.toggle(fileRow.row.fileId)
                        }
                    }
                }
                Item { visible: root.listed && root.controller.hasMore; width: 1; height: 12 }
                OrvaneButton {
                    objectName: "cloud-files-load-more"
                    visible: root.listed && root.controller.hasMore
                    anchors.horizontalCenter: parent.horizontalCenter
                    variant: "secondary"
                    text: root.controller.loadMoreLabel
                    enabled: !root.controller.loadingMore
                    Accessible.name: root.controller.loadMoreLabel
                    onClicked: root.controller.loadMore()
                }
            }
        }

        V2EditorActions {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            refreshable: true
            // Back and refresh wait while a purge runs.
            enabled: !root.controller.purging
            onRefreshTapped: root.controller.refresh()
            onBack: root.goBack()

            V2EditorSoftButton {
                objectName: "cloud-storage-purge-btn"
                visible: root.controller.selectedCount > 0
                label: root.controller.purgeLabel
                tint: Tokens.palette.danger
                hasAction: root.controller.purgeEnabled
                onTriggered: root.controller.requestPurge()
            }
        }
    }
}
