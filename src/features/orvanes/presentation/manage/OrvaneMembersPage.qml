pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.OrvaneManage

// Every member of one space, with search, role filters and the member sheet.
Item {
    id: root
    required property string orvaneId

    readonly property OrvaneMembersController controller: handle.controller

    OrvaneMembersHandle {
        id: handle
        key: root.orvaneId
    }

    function openSheet(userId) {
        if (!root.controller)
            return
        const sheet = root.controller.sheetFor(userId)
        if (!sheet.title)
            return
        const actions = sheet.entries.map(function (e) {
            return { value: e.action, label: e.label, destructive: e.destructive }
        })
        OrvaneModals.showOrvaneActionSheet(root, actions, sheet.title, sheet.message).then(function (choice) {
            if (!root.controller)
                return
            if (choice === "role") {
                if (!sheet.confirmRoleChange) {
                    root.controller.changeRole(userId)
                    return
                }
                // Taking one's own admin rights away asks first.
                OrvaneModals.showOrvaneConfirm(root, {
                    title: "设为成员",
                    message: "确定将自己设为成员？你将失去管理员权限。",
                    confirmLabel: "设为成员"
                }).then(function (ok) {
                    if (ok === true && root.controller)
                        root.controller.changeRole(userId)
                })
            } else if (choice === "remove") {
                OrvaneModals.showOrvaneConfirm(root, {
                    title: "移出岚驿",
                    message: sheet.removeMessage,
                    confirmLabel: "移出"
                }).then(function (ok) {
                    if (ok === true && root.controller)
                        root.controller.removeMember(userId)
                })
            }
        })
    }

    OrvanePageLoading {
        anchors.fill: parent
        visible: root.controller !== null && !root.controller.detailReady && root.controller.detailError === ""
        label: "正在核对名册…"
    }
    OrvaneErrorView {
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: root.controller !== null && !root.controller.detailReady && root.controller.detailError !== ""
        message: root.controller ? root.controller.detailError : ""
        onRetry: root.controller.refresh()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        visible: root.controller !== null && root.controller.detailReady
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: search.focus = false

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 12

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "成员"
                subtitle: root.controller ? root.controller.orvaneName : ""
                count: root.controller ? root.controller.total : 0
            }
            TextField {
                id: search
                objectName: "members-search"
                width: parent.width
                placeholderText: "搜索成员名字"
                activeFocusOnTab: true
                Accessible.name: "搜索成员名字"
                onTextChanged: if (root.controller) root.controller.searchText = text
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    objectName: "members-chips"
                    model: root.controller ? root.controller.chipLabels : []
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        required property int index
                        readonly property bool selected: root.controller !== null && root.controller.filter === chip.index
                        objectName: "members-chip-" + chip.index
                        width: chipText.implicitWidth + 24
                        height: 32
                        radius: 16
                        color: chip.selected ? Tokens.palette.accentSoft : "transparent"
                        border.color: chip.selected ? Tokens.palette.accent : Tokens.palette.divider
                        Behavior on color {
                            ColorAnimation {
                                duration: 180
                            }
                        }
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: chip.modelData
                        Accessible.onPressAction: root.controller.filter = chip.index
                        Keys.onSpacePressed: root.controller.filter = chip.index
                        Keys.onReturnPressed: root.controller.filter = chip.index
                        Label {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            color: chip.selected ? Tokens.palette.accent : Tokens.palette.textSecondary
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.controller.filter = chip.index
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: 19
                            color: "transparent"
                            border.color: Tokens.palette.accent
                            border.width: 2
                            visible: chip.activeFocus
                        }
                    }
                }
            }
            Column {
                width: parent.width
                Repeater {
                    id: rows
                    objectName: "members-rows"
                    model: root.controller ? root.controller.rows : null
                    delegate: MemberListRow {
                        width: content.width
                        onTapped: function (userId) { root.openSheet(userId) }
                    }
                }
            }
            Label {
                objectName: "members-empty"
                visible: root.controller !== null && root.controller.shownCount === 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                topPadding: 32
                text: root.controller ? root.controller.emptyText : ""
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                Accessible.name: text
            }
        }
    }

    Row {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        padding: 12
        Button {
            text: "返回"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: {
                const nav = OrvaneModals.navigatorOf(root)
                if (nav)
                    nav.maybePop()
            }
        }
        Button {
            text: "刷新"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: root.controller.refresh()
        }
    }
}
