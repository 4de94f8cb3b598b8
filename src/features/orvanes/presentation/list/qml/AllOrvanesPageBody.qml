pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the all-spaces page shows of the space list's controller.
Item {
    id: root
    required property OrvaneListPageController controller

    OrvanePageCloser {
        id: closer
    }

    function pick(orvaneId: string) {
        closer.closePageOf(root)
        root.controller.enter(orvaneId)
    }

    readonly property bool searching: root.controller.query !== ""

    Component.onCompleted: root.controller.setSearchText("")
    Component.onDestruction: root.controller.setSearchText("")

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: if (flick.contentY < -64) root.controller.refresh()

        Column {
            id: body
            x: Math.max(20, (flick.width - 1200) / 2)
            width: Math.min(1200, flick.width - 40)
            topPadding: 12
            spacing: 12

            VurireBackRow {}

            VurirePageTitle {
                title: "全部岚驿"
                count: root.controller.hasList ? root.controller.count : 0
                Accessible.role: Accessible.Heading
                Accessible.name: "全部岚驿"
            }

            RoundRect {
                width: parent.width
                height: 44
                radius: 12
                color: Tokens.palette.fill
                border.width: search.activeFocus ? 1 : 0
                border.color: Tokens.palette.accent
                KitText {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: "⌕"
                    color: Tokens.palette.textTertiary
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    Accessible.ignored: true
                }
                TextInput {
                    id: search
                    objectName: "all-orvanes-search"
                    anchors.fill: parent
                    anchors.leftMargin: 36
                    anchors.rightMargin: clear.visible ? 44 : 14
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    color: Tokens.palette.textPrimary
                    font.pixelSize: 15
                    font.weight: Font.Normal
                    selectByMouse: true
                    activeFocusOnTab: true
                    EnterKey.type: Qt.EnterKeySearch
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "搜索岚驿名称"
                    onTextChanged: root.controller.setSearchText(search.text)
                    KitText {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: search.text.length === 0
                        text: "搜索岚驿名称…"
                        color: Tokens.palette.textTertiary
                        font.pixelSize: 15
                        font.weight: Font.Normal
                    }
                }
                OrvaneClearButton {
                    id: clear
                    objectName: "all-orvanes-clear"
                    visible: root.searching
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    onCleared: search.clear()
                }
            }

            V2LoadingList {
                visible: root.controller.loading
                width: parent.width
                itemCount: 4
                minCardHeight: 64
            }

            V2ErrorState {
                visible: root.controller.error !== ""
                width: parent.width
                height: 220
                error: root.controller.errorInfo
                onRetry: root.controller.refresh()
            }

            BalancedText {
                objectName: "all-orvanes-empty"
                visible: root.controller.hasList && root.controller.allCount === 0
                anchors.horizontalCenter: parent.horizontalCenter
                maxWidth: parent.width
                topPadding: 32
                bottomPadding: 32
                text: root.controller.allEmptyText
                color: Tokens.palette.textSecondary
                font.pixelSize: 14
                font.weight: Font.Normal
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            GroupedSection {
                objectName: "all-orvanes-section"
                visible: root.controller.hasList && root.controller.allCount > 0
                header: root.controller.allHeader
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                Repeater {
                    model: root.controller.allRows
                    delegate: OrvaneSpaceRow {
                        id: spaceRow
                        allPage: true
                        width: parent ? parent.width : 0
                        onPicked: root.pick(spaceRow.orvaneId)
                        onManage: root.controller.requestManageOver(spaceRow.orvaneId)
                    }
                }
            }

            Item {
                visible: !root.searching
                width: 1
                height: 6
            }

            GroupedSection {
                objectName: "all-orvanes-more"
                visible: !root.searching
                header: "更多操作"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                OrvaneActionRow {
                    objectName: "all-orvanes-create"
                    width: parent ? parent.width : 0
                    title: "创建岚驿"
                    icon: "plus"
                    onTapped: root.controller.requestCreate()
                }
                OrvaneActionRow {
                    objectName: "all-orvanes-join"
                    width: parent ? parent.width : 0
                    title: "用邀请码加入"
                    icon: "send"
                    onTapped: root.controller.requestJoin()
                }
            }
        }
    }
}
