pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The storage page over its controller: the title, the two tabs, the tab's
// body (summary card, the rows by category or source, clear all or the
// cloud files entry) and the bottom bar; the pages it opens. With the chart
// switched on the cards carry it and the rows by category or source are left
// out; while a chart holds a leg the list neither scrolls nor reloads.
FocusScope {
    id: root
    required property StorageSpaceController controller

    readonly property bool onLocal: root.controller.tab === StorageSpaceController.Tab.Local
    readonly property bool chartHeld: root.controller.chartLatch.held

    Connections {
        target: root.controller
        function onCategoryPageRequested(category: string, routeName: string) {
            if (!OrvaneModals.navigatorOf(root))
                return
            categoryName.value = category
            categoryPush.name = routeName
            categoryPush.push(root)
        }
        function onCloudFilesRequested(route: cloudFilesRoute, routeName: string) {
            if (!OrvaneModals.navigatorOf(root))
                return
            filesRoute.value = route
            filesPush.name = routeName
            filesPush.push(root)
        }
        function onClearConfirmRequested() {
            clearDialog.open(root)
        }
    }
    OrvanePush {
        id: categoryPush
        objectName: "storage-category-push"
        pageComponent: categoryPage
        ModalProperty { id: categoryName; name: "category" }
        onClosed: root.controller.categoryPageClosed()
    }
    Component {
        id: categoryPage
        AttachmentCacheCategoryPage {}
    }
    OrvanePush {
        id: filesPush
        objectName: "storage-files-push"
        pageComponent: filesPage
        ModalProperty { id: filesRoute; name: "route" }
        onClosed: root.controller.cloudFilesPageClosed()
    }
    Component {
        id: filesPage
        CloudStorageFilesPage {}
    }
    OrvaneDialog {
        id: clearDialog
        title: "清空本机缓存？"
        subtitle: "仅删除这台设备上的副本，云端附件不受影响。"
        maxWidth: 440
        ModalEntry { label: "取消"; value: false; variant: "quiet" }
        ModalEntry { label: "清空"; value: true; variant: "inkDanger" }
        onConfirmed: root.controller.clearAll()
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
            objectName: "storage-space-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            // Always scrolls, even when short, so that a pull reloads.
            contentHeight: Math.max(content.implicitHeight + 16 + bar.height + 28, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            // A drag on a chart's leg never scrolls the page.
            interactive: !root.chartHeld
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "存储空间"
            onDragEnded: {
                if (!root.chartHeld && scroller.contentY < -64)
                    root.controller.refresh()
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
                    width: parent.width
                    compact: true
                    title: "存储空间"
                    Accessible.name: "存储空间"
                }
                Item { width: 1; height: 12 }
                VurireSegmentedTray {
                    objectName: "storage-space-segment"
                    width: parent.width
                    items: root.controller.tabItems
                    Accessible.name: "存储位置"
                    onActivated: (index, value) => root.controller.selectTab(index)
                }
                Item { width: 1; height: 16 }

                // ---- this device ----
                Column {
                    objectName: "storage-local-body"
                    visible: root.onLocal
                    width: parent.width
                    spacing: 0

                    OrvaneErrorView {
                        id: localError
                        objectName: "storage-local-error"
                        visible: root.controller.localPhase === StorageSpaceController.LocalPhase.Failed
                        width: parent.width
                        message: root.controller.localErrorInfo.message
                        code: root.controller.localErrorInfo.code
                        requestId: root.controller.localErrorInfo.requestId
                        onRetry: root.controller.retryLocal()
                    }
                    V2LoadingList {
                        objectName: "storage-local-loading"
                        visible: root.controller.localPhase === StorageSpaceController.LocalPhase.Loading
                        width: parent.width
                        itemCount: 3
                        minCardHeight: 76
                    }
                    Column {
                        visible: root.controller.localPhase === StorageSpaceController.LocalPhase.Shown
                        width: parent.width
                        spacing: 0
                        StorageSpaceLocalCard {
                            width: parent.width
                            summary: root.controller.localCard
                            chartShown: root.controller.chartEnabled
                            chart: root.controller.localChart
                            look: root.controller.chartLook
                            latch: root.controller.chartLatch
                            onCategoryTapped: category => root.controller.openCategory(category)
                        }
                        OrvaneEmptyState {
                            objectName: "storage-local-empty"
                            visible: root.controller.localCard.empty
                            width: parent.width
                            title: "没有缓存"
                            body: "查看过的附件会出现在这里。"
                        }
                        GroupedSection {
                            objectName: "storage-local-categories"
                            visible: !root.controller.localCard.empty && !root.controller.chartEnabled
                            width: parent.width
                            header: "按类型"
                            Repeater {
                                model: root.controller.categories
                                delegate: GroupedRow {
                                    id: categoryRow
                                    required property storageCategoryRow row
                                    objectName: categoryRow.row.key
                                    title: categoryRow.row.label
                                    value: categoryRow.row.detail
                                    tappable: true
                                    Accessible.name: categoryRow.row.label + "，" + categoryRow.row.detail
                                    leading: Component {
                                        StorageSpaceGlyph {
                                            name: categoryRow.row.icon
                                            color: categoryRow.row.toneColor
                                        }
                                    }
                                    onClicked: root.controller.openCategory(categoryRow.row.category)
                                }
                            }
                        }
                        Item { visible: !root.controller.localCard.empty; width: 1; height: 20 }
                        GroupedSection {
                            visible: !root.controller.localCard.empty
                            width: parent.width
                            GroupedRow {
                                objectName: "attachment-cache-clear"
                                title: root.controller.clearing ? "正在清空…" : "清空全部缓存"
                                subtitle: "仅删除本机副本，不影响云端附件"
                                icon: "trash"
                                destructive: true
                                tappable: !root.controller.clearing
                                Accessible.name: root.controller.clearing ? "正在清空…" : "清空全部缓存"
                                onClicked: root.controller.requestClear()
                            }
                        }
                    }
                }

                // ---- the cloud ----
                Column {
                    objectName: "storage-cloud-body"
                    visible: !root.onLocal
                    width: parent.width
                    spacing: 0

                    OrvaneErrorView {
                        objectName: "storage-cloud-error"
                        visible: root.controller.cloudPhase === StorageSpaceController.CloudPhase.Failed
                        width: parent.width
                        message: root.controller.cloudErrorInfo.message
                        code: root.controller.cloudErrorInfo.code
                        requestId: root.controller.cloudErrorInfo.requestId
                        onRetry: root.controller.retryCloud()
                    }
                    OrvaneEmptyState {
                        objectName: "storage-cloud-offline"
                        visible: root.controller.cloudPhase === StorageSpaceController.CloudPhase.Offline
                        width: parent.width
                        title: "离线中"
                        body: "联网后查看云端存储占用。"
                    }
                    V2LoadingList {
                        objectName: "storage-cloud-loading"
                        visible: root.controller.cloudPhase === StorageSpaceController.CloudPhase.Loading
                        width: parent.width
                        itemCount: 3
                        minCardHeight: 76
                    }
                    Column {
                        visible: root.controller.cloudPhase === StorageSpaceController.CloudPhase.Shown
                        width: parent.width
                        spacing: 0
                        StorageSpaceCloudCard {
                            width: parent.width
                            summary: root.controller.cloudCard
                            chartShown: root.controller.chartEnabled
                            chart: root.controller.cloudChart
                            look: root.controller.chartLook
                            latch: root.controller.chartLatch
                            onSourceTapped: key => root.controller.openSource(key)
                        }
                        GroupedSection {
                            objectName: "storage-cloud-sources"
                            visible: !root.controller.chartEnabled
                            width: parent.width
                            header: "按来源"
                            Repeater {
                                model: root.controller.sources
                                delegate: GroupedRow {
                                    id: sourceRow
                                    required property storageSourceRow row
                                    objectName: sourceRow.row.key
                                    title: sourceRow.row.title
                                    subtitle: sourceRow.row.subtitle
                                    value: sourceRow.row.detail
                                    tappable: sourceRow.row.tappable
                                    Accessible.name: sourceRow.row.title + "，" + sourceRow.row.detail
                                    leading: Component {
                                        StorageSpaceGlyph {
                                            name: sourceRow.row.icon
                                            color: sourceRow.row.toneColor
                                        }
                                    }
                                    onClicked: root.controller.openSource(sourceRow.row.key)
                                }
                            }
                        }
                        Item { width: 1; height: 20 }
                        GroupedSection {
                            width: parent.width
                            GroupedRow {
                                objectName: "cloud-storage-manage-files"
                                title: "清理云端文件"
                                subtitle: "按体积或过期时间批量释放云端空间"
                                tappable: true
                                Accessible.name: "清理云端文件"
                                leading: Component {
                                    StorageSpaceGlyph {
                                        name: "cleaning"
                                        color: Tokens.palette.accent
                                    }
                                }
                                onClicked: root.controller.openSource("cloud-storage-manage-files")
                            }
                        }
                    }
                }
            }
        }

        V2EditorActions {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            refreshable: true
            refreshing: root.controller.refreshing
            onRefreshTapped: root.controller.refresh()
            onBack: root.goBack()
        }
    }
}
