pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Reminders

// The hub over its controller: the header with the search, the smart tiles,
// the completed card and the lists, and the bottom bar; the list pages, the
// list actions and the two editors it opens.
FocusScope {
    id: root
    required property RemindersHubController controller

    readonly property bool loaded: root.controller.phase === RemindersHubController.Phase.Loaded

    Connections {
        target: root.controller
        function onRouteRequested(route: reminderListRoute, routeName: string) {
            root.pushList(route, routeName)
        }
        function onListEditorRequested(editor: ReminderListEditorController) {
            listEditorOpener.open(root, editor)
        }
    }

    function pushList(route: reminderListRoute, routeName: string) {
        if (!OrvaneModals.navigatorOf(root))
            return
        listRoute.value = route
        listPush.name = routeName
        listPush.push(root)
    }
    OrvanePush {
        id: listPush
        objectName: "reminders-list-push"
        pageComponent: listPage
        ModalProperty { id: listRoute; name: "route" }
    }
    Component {
        id: listPage
        ReminderListPage {}
    }

    function openListActions(listId: string, name: string) {
        listActions.title = name
        listActions.key = listId
        listActions.items = root.controller.listActionItems(listId)
        listActions.open(root)
    }
    OrvaneActionSheet {
        id: listActions
        onDecided: (value) => root.controller.chooseListAction(listActions.key, "" + value)
    }

    ReminderEditorSheetOpener { id: editorOpener }
    ReminderListEditorSheetOpener { id: listEditorOpener }

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    // The scaffold's side margins and bar room; the body is placed here
    // rather than through the scaffold's loader, which cannot build a
    // component bound to this file.
    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 960

        Flickable {
            id: scroller
            objectName: "reminders-hub-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(960, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            // Always scrolls, even when short, so that a pull reloads.
            contentHeight: Math.max(content.implicitHeight + 16 + bar.height + 28, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "提醒事项"
            onDragEnded: {
                if (scroller.contentY < -64)
                    root.controller.refresh()
            }

            // The pull-to-refresh indicator.
            KitSpinner {
                id: pullIndicator
                objectName: "reminders-hub-pull-indicator"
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
                    title: "提醒事项"
                    count: root.controller.titleCount
                    Accessible.name: "提醒事项"
                    CircleIconButton {
                        objectName: "reminders-search-toggle"
                        icon: root.controller.searchOpen ? "close" : "search"
                        label: root.controller.searchOpen ? "收起搜索" : "搜索提醒"
                        filled: root.controller.searchOpen
                        onClicked: root.controller.toggleSearch()
                    }
                }

                Item {
                    id: searchBox
                    width: parent.width
                    height: root.controller.searchOpen ? 58 : 0
                    clip: true
                    visible: height > 0
                    Behavior on height {
                        NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
                    }
                    OrvaneTextField {
                        id: searchField
                        objectName: "reminders-search-field"
                        y: 8
                        width: parent.width
                        height: 44
                        leftPadding: 40
                        placeholderText: "搜索提醒标题或备注…"
                        text: root.controller.searchText
                        onTextEdited: root.controller.searchText = searchField.text
                        onAccepted: root.controller.submitSearch()
                        KitIcon {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            size: 18
                            name: "search"
                            color: Tokens.palette.textTertiary
                        }
                    }
                    Connections {
                        target: root.controller
                        function onSearchChanged() {
                            if (root.controller.searchOpen && !searchField.activeFocus)
                                searchField.forceActiveFocus()
                        }
                    }
                }
                Item { width: 1; height: 12 }

                V2LoadingList {
                    objectName: "reminders-hub-loading"
                    visible: root.controller.phase === RemindersHubController.Phase.Loading
                    width: parent.width
                    itemCount: 3
                    minCardHeight: 76
                }
                V2ErrorState {
                    objectName: "reminders-hub-error"
                    visible: root.controller.phase === RemindersHubController.Phase.Failed
                    width: parent.width
                    title: "没有加载出来"
                    error: root.controller.errorInfo
                    onRetry: root.controller.refresh()
                }

                // Made when the summary is there, so that the tiles and cards
                // enter when they first show.
                KitPageHost {
                    objectName: "reminders-hub-content"
                    width: parent.width
                    ready: root.loaded
                    // The host gives it its width.
                    Column {
                        spacing: 0

                        EntranceSlide {
                            width: parent.width
                            height: tileGrid.height
                            offset: Qt.point(0, 10)
                            duration: 340
                            Grid {
                                id: tileGrid
                                width: parent.width
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 12
                                Repeater {
                                    model: root.controller.tiles
                                    delegate: RemindersHubTile {
                                        id: tileView
                                        required property reminderHubTile tile
                                        width: (tileGrid.width - 12) / 2
                                        label: tileView.tile.label
                                        count: tileView.tile.count
                                        icon: tileView.tile.icon
                                        tint: tileView.tile.color
                                        note: tileView.tile.note
                                        objectName: tileView.tile.key
                                        onClicked: root.controller.openTile(tileView.tile.key)
                                    }
                                }
                            }
                        }
                        Item { width: 1; height: 12 }

                        EntranceSlide {
                            width: parent.width
                            height: completedCard.height
                            offset: Qt.point(0, 12)
                            duration: 280
                            RemindersHubCompletedCard {
                                id: completedCard
                                width: parent.width
                                count: root.controller.completedCount
                                tint: root.controller.completedColor
                                onClicked: root.controller.openCompleted()
                            }
                        }

                        Column {
                            objectName: "reminders-lists-section"
                            visible: root.controller.listCount > 0
                            width: parent.width
                            spacing: 0
                            VurireSectionTitle {
                                width: parent.width
                                title: "我的列表"
                                count: root.controller.listCount
                                dotColor: Tokens.palette.accent
                            }
                            EntranceSlide {
                                width: parent.width
                                height: listsCard.height
                                offset: Qt.point(0, 14)
                                duration: 320
                                RemindersHubListsCard {
                                    id: listsCard
                                    width: parent.width
                                    controller: root.controller
                                    onOpened: (listId) => root.controller.openList(listId)
                                    onActionsRequested: (listId, name) => root.openListActions(listId, name)
                                }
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

            TactileIconButton {
                objectName: "reminders-add-list"
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                icon: "playlist-add"
                iconColor: Tokens.palette.textPrimary
                label: "新建列表"
                // The sheet plays its own selection haptic when it opens.
                haptic: false
                onClicked: listEditorOpener.open(root, root.controller.newListEditor())
            }
            V2EditorPrimaryButton {
                objectName: "reminders-add"
                label: "新建提醒"
                onTriggered: editorOpener.open(root, root.controller.newReminderEditor())
            }
        }
    }
}
