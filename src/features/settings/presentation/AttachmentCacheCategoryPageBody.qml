pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Attachments
import Orvane.Settings

// A cache category: the title with its count and size, the files as a grid
// of pictures or a list, selecting and deleting local copies, and the bottom
// bar (back and refresh, or while selecting: leave, all and delete).
FocusScope {
    id: root
    required property CacheCategoryController controller

    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function showViewer(index: int): void {
        viewerPage.value = root.controller
        viewerIndex.value = index
        viewerRoute.push(root)
    }

    OrvanePush {
        id: viewerRoute
        pageComponent: viewerComponent
        modal: true
        ModalProperty { id: viewerPage; name: "page" }
        ModalProperty { id: viewerIndex; name: "startIndex" }
    }
    Component {
        id: viewerComponent
        LocalImageViewer {}
    }
    OrvaneDialog {
        id: deleteDialog
        objectName: "cache-delete-dialog"
        maxWidth: 460
        subtitle: "仅删本机副本，需要时会重新下载。"
        ModalEntry { label: "取消"; value: false; variant: "ghost" }
        ModalEntry { label: "删除"; value: true; variant: "danger" }
        onConfirmed: root.controller.confirmDelete()
    }
    Connections {
        target: root.controller
        function onViewerRequested(index: int) {
            root.showViewer(index)
        }
        function onDeleteConfirmationRequested(title: string) {
            deleteDialog.title = title
            deleteDialog.open(root)
        }
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 960

        Flickable {
            id: scroller
            objectName: "cache-category-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(960, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: Math.max(content.implicitHeight + 16 + 76 + 24, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: root.controller.title
            onDragEnded: {
                if (scroller.contentY < -64)
                    root.controller.reload()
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
                    objectName: "cache-category-title"
                    width: parent.width
                    compact: true
                    title: root.controller.title
                    subtitle: root.controller.headerLine
                    QuietButton {
                        objectName: "cache-select"
                        visible: root.controller.count > 0
                        text: root.controller.selecting ? "完成" : "选择"
                        Accessible.name: text
                        onClicked: root.controller.toggleSelecting()
                    }
                }
                Item { width: 1; height: 14 }

                OrvaneErrorView {
                    objectName: "cache-category-error"
                    visible: root.controller.phase === CacheCategoryController.Failed
                    width: parent.width
                    height: 280
                    message: root.controller.errorInfo.message
                    code: root.controller.errorInfo.code
                    requestId: root.controller.errorInfo.requestId
                    onRetry: root.controller.reload()
                }
                V2LoadingList {
                    objectName: "cache-category-loading"
                    visible: root.controller.phase === CacheCategoryController.Loading
                    width: parent.width
                    itemCount: 4
                    minCardHeight: 64
                }
                OrvaneEmptyState {
                    objectName: "cache-category-empty"
                    visible: root.controller.phase === CacheCategoryController.Empty
                    width: parent.width
                    height: Math.max(240, scroller.height - 16 - 76 - 60)
                    title: "已经清空了"
                    body: "这一类没有本机缓存。"
                }

                Grid {
                    id: grid
                    objectName: "cache-category-grid"
                    readonly property real tile: root.controller.tileSize(width, 128, 6)
                    visible: root.controller.grid && root.controller.phase === CacheCategoryController.Listed
                    width: parent.width
                    columns: root.controller.tileColumns(width, 128, 6)
                    spacing: 6
                    Repeater {
                        model: root.controller.grid ? root.controller.files : null
                        delegate: AttachmentCacheTile {
                            id: tile
                            width: grid.tile
                            height: grid.tile
                            selecting: root.controller.selecting
                            onClicked: root.controller.activate(tile.row.name)
                            onPressAndHold: root.controller.selectByHold(tile.row.name)
                        }
                    }
                }

                GroupedSection {
                    objectName: "cache-category-list"
                    visible: !root.controller.grid && root.controller.phase === CacheCategoryController.Listed
                    width: parent.width
                    Repeater {
                        model: root.controller.grid ? null : root.controller.files
                        delegate: GroupedRow {
                            id: fileRow
                            required property cacheFileRow row
                            objectName: "cache-file-" + fileRow.row.name
                            tappable: true
                            chevron: false
                            title: fileRow.row.title
                            subtitle: fileRow.row.subtitle
                            onClicked: root.controller.activate(fileRow.row.name)
                            leading: Component {
                                Row {
                                    spacing: 10
                                    CacheSelectMark {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: root.controller.selecting
                                        selected: fileRow.row.selected
                                    }
                                    AttachmentGlyph {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 22
                                        height: 22
                                        size: 22
                                        name: fileRow.row.playing ? "stop-circle" : root.controller.rowIcon
                                        color: fileRow.row.playing ? Tokens.palette.success : Tokens.palette.textSecondary
                                    }
                                }
                            }
                            trailing: Component {
                                AttachmentGlyph {
                                    visible: !root.controller.selecting
                                    width: 20
                                    height: 20
                                    size: 20
                                    name: root.controller.voice
                                          ? (fileRow.row.playing ? "pause-circle" : "play-circle") : "open-in-new"
                                    color: Tokens.palette.accent
                                }
                            }
                        }
                    }
                }
            }
        }

        V2EditorActions {
            objectName: "cache-category-bar"
            visible: !root.controller.selecting || root.controller.count === 0
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            refreshable: true
            refreshing: root.controller.refreshing
            onBack: root.goBack()
            onRefreshTapped: root.controller.reload()
        }

        OrvaneBottomFrame {
            id: selectionBar
            objectName: "cache-selection-bar"
            visible: root.controller.selecting && root.controller.count > 0
            anchors.bottom: parent.bottom
            width: parent.width
            OrvaneGlass {
                anchors.fill: parent
                radius: 28
                blur: 14
                TactileIconButton {
                    id: leave
                    objectName: "cache-leave-select"
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    size: 44
                    iconSize: 19
                    icon: "close"
                    label: "退出选择"
                    onClicked: root.controller.toggleSelecting()
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    QuietButton {
                        objectName: "cache-select-all"
                        text: root.controller.selectAllLabel
                        Accessible.name: text
                        onClicked: root.controller.toggleSelectAll()
                    }
                    QuietButton {
                        objectName: "cache-delete-selected"
                        icon: "trash"
                        tint: Tokens.palette.danger
                        text: root.controller.deleteLabel
                        enabled: root.controller.canDelete
                        opacity: enabled ? 1 : 0.45
                        Accessible.name: text
                        onClicked: root.controller.requestDelete()
                    }
                }
            }
        }
    }
}
