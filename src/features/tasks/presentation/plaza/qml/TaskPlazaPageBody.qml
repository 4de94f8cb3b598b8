pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The plaza page's content over its controller.
Item {
    id: page

    required property TaskPlazaController controller
    // The selection key open in the wide detail pane ("task:<id>"), from the shell.
    required property string selectedKey
    // Room below the last row for a bar floating over the page.
    property real bottomInset: 0
    // The completed entry opens without a space too (the receipt wallet of direct tasks).
    property bool completedWithoutSpace: false
    signal openTask(string taskId)
    signal openOrvanes()
    signal publishTask()
    signal openCompleted(string orvaneId, bool manager)
    signal openRecycleBin(string orvaneId)
    signal openSchedules(string orvaneId)
    signal scanTicket()

    readonly property bool hasSpace: page.controller.hasSpace
    readonly property int mode: page.controller.mode
    readonly property bool joinPage: page.mode === TaskPlazaController.Join || page.mode === TaskPlazaController.JoinSkeleton

    onWidthChanged: page.controller.setWidth(page.width)
    Component.onCompleted: page.controller.setWidth(page.width)

    Connections {
        target: page.controller
        function onScrollToTopRequested(animated: bool) { list.pinnedTop = true; list.toTop() }
        function onClearFieldRequested() { search.clear() }
        function onPublishRequested() { page.publishTask() }
        function onRecycleBinRequested() { page.openRecycleBin(page.controller.orvaneId) }
    }
    OrvaneAnchoredMenu {
        id: filterMenu
        onDecided: (value) => page.controller.filterMenuPicked(value)
    }
    function openFilterMenu() {
        filterMenu.items = page.controller.filterMenuItems()
        filterMenu.open(filterButton)
    }

    // The skeletons exist only while they show.
    MadeWhen {
        when: page.mode === TaskPlazaController.JoinSkeleton
        PlazaSkeleton {
            objectName: "plaza-join-skeleton"
            x: 16
            y: 72
            width: page.width - 32
        }
    }
    PlazaEmpty {
        objectName: "plaza-join"
        visible: page.mode === TaskPlazaController.Join
        anchors.fill: parent
        title: "先加入一个岚驿"
        message: "在「我的」创建或加入岚驿后即可协作。"
        action: "前往我的岚驿"
        onActionPicked: page.openOrvanes()
    }

    ListView {
        id: list
        objectName: "plaza-list"
        anchors.fill: parent
        visible: !page.joinPage
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: page.controller.entries
        cacheBuffer: 400
        readonly property real columnWidth: Math.max(0, Math.min(page.width - 32, 1100))
        // While the top is in view it stays in view when the header grows or shrinks.
        property bool pinnedTop: true
        // After the layout pass that changed the height.
        Timer { id: topTimer; interval: 0; onTriggered: list.toTop() }
        function toTop() { list.contentY = list.originY - list.topMargin }
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        onMovementEnded: list.pinnedTop = list.contentY <= list.originY - list.topMargin + 1

        onContentYChanged:
            page.controller.scrolled(list.contentY + list.topMargin - list.originY,
                                     list.contentHeight + list.topMargin + list.bottomMargin - list.height)
        onDragEnded: if (list.contentY - list.originY + list.topMargin < -40) page.controller.refresh()

        // The page above the rows and the tail below them scroll with the rows.
        topMargin: head.height
        bottomMargin: tail.height + page.bottomInset
        Column {
            id: head
            parent: list.contentItem
            y: -head.height
            onHeightChanged: if (list.pinnedTop) topTimer.restart()
            x: (list.width - width) / 2
            width: list.columnWidth
            spacing: 0
            topPadding: 16

            Item {
                width: parent.width
                height: 44
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "任务"
                    textFormat: Text.PlainText
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: "任务"
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    PlazaCircleButton {
                        objectName: "plaza-schedules"
                        visible: page.hasSpace
                        icon: "clock"
                        label: "周期任务"
                        onActivated: { page.openSchedules(page.controller.orvaneId) }
                    }
                    PlazaCircleButton {
                        objectName: "plaza-search"
                        visible: page.hasSpace
                        icon: page.controller.searchOpen ? "close" : "search"
                        filled: page.controller.searchOpen
                        label: page.controller.searchOpen ? "关闭搜索" : "搜索任务"
                        onActivated: { page.controller.setSearchOpen(!page.controller.searchOpen) }
                    }
                    PlazaCircleButton {
                        objectName: "plaza-scan"
                        icon: "scan"
                        label: "扫描任务票"
                        onActivated: { page.forceActiveFocus(); page.scanTicket() }
                    }
                    PlazaCircleButton {
                        id: filterButton
                        objectName: "plaza-filter"
                        icon: "filter"
                        label: "筛选与排序"
                        dot: page.controller.filtersActive
                        onActivated: { page.openFilterMenu() }
                    }
                }
            }

            OrvaneTextField {
                id: search
                objectName: "plaza-search-field"
                visible: page.hasSpace && page.controller.searchOpen
                width: parent.width
                height: visible ? implicitHeight : 0
                radius: 14
                topPadding: 14
                bottomPadding: 14
                leftPadding: 42
                rightPadding: 14
                font.pixelSize: 15
                placeholderText: "搜索标题或说明"
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.name: "搜索标题或说明"
                onVisibleChanged: if (search.visible) search.forceActiveFocus()
                onTextChanged: page.controller.setSearchText(search.text)
                KitIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "search"
                    color: Tokens.palette.textTertiary
                }
            }

            Item { width: 1; height: 16 }
            PlazaOverviewCard {
                objectName: "plaza-overview"
                width: parent.width
                total: page.controller.overviewTotal
                inProgress: page.controller.overviewInProgress
                notStarted: page.controller.overviewNotStarted
                completed: page.controller.overviewCompleted
                percent: page.controller.overviewPercent
                fraction: page.controller.overviewFraction
                wide: page.controller.wide
                completedOpens: page.hasSpace || page.completedWithoutSpace
                onCompletedPicked: page.openCompleted(page.controller.orvaneId, page.controller.manager)
                onStatusPicked: function (filter) { page.controller.tileStatus(filter) }
            }

            Item { width: 1; height: page.hasSpace ? 16 : 12 }
            PlazaSegmented {
                objectName: "plaza-segmented"
                visible: page.hasSpace
                width: parent.width
                view: page.controller.view
                onPicked: function (view) { page.controller.selectView(view) }
            }
            PlazaTapCard {
                objectName: "plaza-not-joined"
                visible: !page.hasSpace
                width: parent.width
                label: "未加入岚驿 · 前往「我的」创建或加入"
                onActivated: page.openOrvanes()
                Row {
                    spacing: 8
                    KitIcon { name: "store"; color: Tokens.palette.accent; width: 18; height: 18 }
                    Text {
                        text: "未加入岚驿 · 前往「我的」创建或加入"
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: Tokens.palette.textPrimary
                    }
                    KitIcon { name: "chevron-right"; color: Tokens.palette.textTertiary; width: 14; height: 14 }
                }
            }

            Item {
                width: 1
                height: only.visible ? 12 : 0
            }
            PlazaQuietButton {
                id: only
                objectName: "plaza-only"
                visible: page.controller.status !== 0
                buttonHeight: 34
                icon: "close"
                text: "仅看：" + page.controller.statusLabel
                onActivated: { page.controller.selectStatus(0) }
            }

            Item { width: 1; height: softError.visible ? 14 : 0 }
            RoundRect {
                id: softError
                objectName: "plaza-soft-error"
                visible: page.mode === TaskPlazaController.List && page.controller.softError !== ""
                width: parent.width
                height: visible ? softText.implicitHeight + 24 : 0
                radius: 16
                color: Tokens.palette.card
                border.color: Qt.alpha(Tokens.palette.danger, 0.35)
                Text {
                    id: softText
                    x: 14
                    y: 12
                    width: parent.width - 28
                    wrapMode: Text.Wrap
                    text: page.controller.softError
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Tokens.palette.danger
                    Accessible.name: text
                }
            }

            Item { width: 1; height: states.visible ? 18 : 0 }
            Item {
                id: states
                visible: page.mode !== TaskPlazaController.List && page.mode !== TaskPlazaController.Search
                width: parent.width
                height: visible ? Math.max(skeletonSize.implicitHeight, 300) : 0
                ItemImplicitSize {
                    id: skeletonSize
                    item: skeleton.item
                }
                MadeWhen {
                    id: skeleton
                    when: page.mode === TaskPlazaController.Skeleton || page.mode === TaskPlazaController.SearchSkeleton
                    PlazaSkeleton {
                        objectName: "plaza-skeleton"
                        width: states.width
                    }
                }
                PlazaError {
                    objectName: "plaza-error"
                    visible: page.mode === TaskPlazaController.Error || page.mode === TaskPlazaController.SearchError
                    anchors.fill: parent
                    error: page.controller.errorInfo
                    onRetry: page.controller.retry()
                }
                PlazaEmpty {
                    objectName: "plaza-empty"
                    visible: page.mode === TaskPlazaController.Empty || page.mode === TaskPlazaController.SearchEmpty
                    anchors.fill: parent
                    title: page.controller.emptyTitle
                    message: page.controller.emptyMessage
                    action: page.controller.emptyAction
                    onActionPicked: page.controller.emptyActionTriggered()
                }
            }
            Item { width: 1; height: 8 }
        }

        delegate: Item {
            id: entry
            required property string entryKey
            required property int kind
            required property string label
            required property int count
            required property int tone
            required property plazaCard first
            required property plazaCard second
            required property bool pair

            x: (list.width - width) / 2
            width: list.columnWidth
            height: entry.kind === TaskPlazaController.Section ? sectionTitle.implicitHeight
                  : entry.kind === TaskPlazaController.Note ? 26 : line.height + 12
            opacity: page.controller.dimmed ? 0.55 : 1

            VurireSectionTitle {
                id: sectionTitle
                visible: entry.kind === TaskPlazaController.Section
                objectName: "plaza-section-" + entry.entryKey
                width: parent.width
                title: entry.label
                count: entry.count
                dotColor: entry.tone === TaskPlazaController.DangerTone ? Tokens.palette.danger
                        : entry.tone === TaskPlazaController.AccentTone ? Tokens.palette.accent
                        : entry.tone === TaskPlazaController.WarningTone ? Tokens.palette.warning : "transparent"
                Accessible.role: Accessible.Heading
                Accessible.name: entry.label
            }
            Text {
                visible: entry.kind === TaskPlazaController.Note
                objectName: "plaza-search-note"
                text: entry.label
                textFormat: Text.PlainText
                font: Tokens.labelFont(12.5, 400)
                color: Tokens.palette.textTertiary
                Accessible.name: entry.label
            }
            Row {
                id: line
                visible: entry.kind === TaskPlazaController.Cards
                width: parent.width
                height: Math.max(firstSlot.height, entry.pair ? secondSlot.height : 0)
                spacing: 12
                readonly property real cardWidth: page.controller.wide ? (line.width - 12) / 2 : line.width
                PlazaCardSlot {
                    id: firstSlot
                    width: line.cardWidth
                    row: entry.first
                    selectedKey: page.selectedKey
                    onTapped: function (taskId) { page.openTask(taskId) }
                }
                PlazaCardSlot {
                    id: secondSlot
                    visible: entry.pair
                    width: line.cardWidth
                    row: entry.second
                    selectedKey: page.selectedKey
                    onTapped: function (taskId) { page.openTask(taskId) }
                }
            }
        }

        Item {
            id: tail
            parent: list.contentItem
            y: list.originY + list.contentHeight
            x: (list.width - width) / 2
            width: list.columnWidth
            height: page.mode !== TaskPlazaController.List ? 24 : more.visible ? 72 : spinner.visible ? 52 : 32
            KitSpinner {
                id: spinner
                objectName: "plaza-loading-more"
                visible: page.mode === TaskPlazaController.List && page.controller.loadingMore
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                width: 20
                height: 20
                stroke: 2
                color: Tokens.palette.accent
            }
            PlazaQuietButton {
                id: more
                objectName: "plaza-load-more"
                visible: page.mode === TaskPlazaController.List && page.controller.hasMore && !page.controller.loadingMore
                anchors.horizontalCenter: parent.horizontalCenter
                y: 12
                text: "加载更多"
                onActivated: { page.controller.loadMore() }
            }
        }
    }
}
