pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// The wallet's content over its controller: the header, the receipts by
// month, the frosted bottom bar, and the picked receipt's layer above them.
Item {
    id: page
    required property TicketWalletController controller
    signal openTask(string taskId)
    signal back()

    readonly property TicketWalletDetail detail: page.controller.detail
    readonly property ticketSkinColors skin: TicketSkins.colors(page.controller.era, Tokens.isDark)
    readonly property bool picked: page.detail.picked
    readonly property real pickValue: page.detail.pickValue
    readonly property real safeBottom: 0

    Connections {
        target: page.controller
        function onOpenTaskRequested(taskId: string) { page.openTask(taskId) }
    }
    // A back navigation while a receipt is picked drops it.
    TicketWalletPopGuard {
        detail: page.detail
    }
    OrvaneAnchoredMenu {
        id: viewMenu
        alignRight: true
        onDecided: (value) => page.controller.viewMenuPicked(value)
    }
    function openViewMenu() {
        viewMenu.items = page.controller.viewMenuItems()
        viewMenu.open(viewButton)
    }
    function pickRow(taskId: string, stub: TicketWalletStub) {
        page.controller.pick(taskId, stub.rectIn(stack), Qt.size(stack.width, stack.height), 0, page.safeBottom)
    }

    Rectangle {
        anchors.fill: parent
        color: page.skin.background
    }

    // The reference of the rectangles handed to the detail layer.
    Item {
        id: stack
        objectName: "wallet-stack"
        anchors.fill: parent

        Item {
            id: content
            anchors.fill: parent
            scale: 1 - 0.05 * page.pickValue

            Item {
                id: header
                width: Math.min(520, parent.width - 32)
                x: (parent.width - width) / 2
                y: 16
                height: 64
                Column {
                    width: parent.width - pill.width - 12
                    spacing: 4
                    KitText {
                        objectName: "wallet-title"
                        width: parent.width
                        text: page.controller.holderName
                        font: Tokens.titleFont(26, 600)
                        color: page.skin.onBackground
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KitText {
                        objectName: "wallet-subtitle"
                        width: parent.width
                        text: page.controller.subtitle
                        font: Tokens.labelFont(13, 500)
                        color: page.skin.onBackgroundMuted
                        Accessible.name: text
                    }
                }
                RoundRect {
                    id: pill
                    objectName: "wallet-count"
                    visible: page.controller.countLabel !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? pillText.implicitWidth + 20 : 0
                    height: 28
                    radius: 14
                    color: page.skin.holder
                    Accessible.role: Accessible.StaticText
                    Accessible.name: page.controller.countLabel
                    KitText {
                        id: pillText
                        anchors.centerIn: parent
                        text: page.controller.countLabel
                        font: Tokens.labelFont(13, 600)
                        color: page.skin.onHolder
                    }
                }
            }

            // No data yet: a small spinner.
            KitSpinner {
                objectName: "wallet-spinner"
                visible: page.controller.body === TicketWalletController.Spinner
                anchors.centerIn: parent
                width: 22
                height: 22
                stroke: 2
                color: page.skin.onBackgroundMuted
            }

            // The failure and the empty wallet.
            Column {
                objectName: "wallet-notice"
                visible: page.controller.body === TicketWalletController.Failed
                         || page.controller.body === TicketWalletController.Empty
                anchors.centerIn: parent
                width: Math.min(360, parent.width - 48)
                spacing: 10
                KitText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.controller.noticeTitle
                    font: Tokens.titleFont(19, 600)
                    color: page.skin.onBackground
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KitText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    text: page.controller.noticeMessage
                    font: Tokens.labelFont(14, 400)
                    color: page.skin.onBackgroundMuted
                    Accessible.name: text
                }
                Item {
                    width: parent.width
                    height: 10
                    visible: page.controller.noticeAction !== ""
                }
                Pressable {
                    objectName: "wallet-notice-action"
                    visible: page.controller.noticeAction !== ""
                    enabled: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.max(140, actionText.implicitWidth + 40)
                    height: 46
                    radius: page.skin.buttonRadius
                    label: page.controller.noticeAction
                    Accessible.role: Accessible.Button
                    onClicked: page.controller.refresh()
                    RoundRect {
                        anchors.fill: parent
                        radius: page.skin.buttonRadius
                        color: page.skin.button
                    }
                    KitText {
                        id: actionText
                        anchors.centerIn: parent
                        text: page.controller.noticeAction
                        font: Tokens.labelFont(15, 600)
                        color: page.skin.onButton
                    }
                }
            }

            ListView {
                id: list
                objectName: "wallet-list"
                visible: page.controller.body === TicketWalletController.List
                anchors.top: header.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                interactive: !page.picked
                bottomMargin: page.safeBottom + 96
                boundsBehavior: Flickable.DragOverBounds
                model: page.controller.rows
                footer: footerSource.footer
                reuseItems: false
                activeFocusOnTab: true
                Accessible.name: page.controller.holderName
                // Pull down past the top and let go: load from the top.
                onDragEnded: if (list.verticalOvershoot < -56) page.controller.refresh()

                delegate: Item {
                    id: rowItem
                    required property ticketWalletRow row
                    required property int index
                    readonly property real entrance: page.controller.entranceAt(rowItem.index, page.controller.enter)
                    readonly property bool isPicked: !rowItem.row.header && page.picked
                                                     && page.detail.pickedId === rowItem.row.taskId
                    objectName: rowItem.row.key
                    width: list.width
                    height: rowItem.row.header ? 44 : 96
                    opacity: rowItem.entrance
                    transform: Translate { y: (1 - rowItem.entrance) * 18 }
                    Component.onCompleted: page.controller.rowShown(rowItem.index)

                    Item {
                        visible: rowItem.row.header
                        x: (parent.width - width) / 2
                        width: Math.min(520, parent.width - 32)
                        height: parent.height
                        Accessible.role: Accessible.Heading
                        Accessible.name: rowItem.row.label
                        KitText {
                            anchors.left: parent.left
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 10
                            text: rowItem.row.label
                            font: Tokens.labelFont(14, 600)
                            color: page.skin.onBackground
                        }
                        KitText {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 10
                            text: rowItem.row.count + " 张"
                            font: Tokens.labelFont(13, 500)
                            color: page.skin.onBackgroundMuted
                        }
                    }
                    Pressable {
                        id: stubButton
                        visible: !rowItem.row.header
                        objectName: "wallet-stub-" + rowItem.row.taskId
                        x: (parent.width - width) / 2
                        width: Math.min(520, parent.width - 32)
                        height: 84
                        // The picked receipt keeps its place, empty, while it is open.
                        opacity: rowItem.isPicked ? 0 : 1
                        enabled: !rowItem.isPicked && !page.picked
                        activeFocusOnTab: !rowItem.isPicked
                        label: rowItem.row.title + " 的回执"
                        Accessible.role: Accessible.Button
                        Accessible.ignored: rowItem.isPicked
                        onClicked: page.pickRow(rowItem.row.taskId, stub)
                        TicketWalletStub {
                            id: stub
                            anchors.fill: parent
                            row: rowItem.row
                            era: page.controller.era
                            dark: Tokens.isDark
                        }
                    }
                }
            }
        }

        TicketWalletDetailLayer {
            anchors.fill: parent
            detail: page.detail
            era: page.controller.era
        }
    }

    TicketWalletFooterSource {
        id: footerSource
        controller: page.controller
        skin: page.skin
    }

    // The frosted bar: 返回, 刷新 and, for owners and admins, the view menu.
    OrvaneBottomFrame {
        objectName: "wallet-bar"
        visible: !page.picked
        anchors.bottom: parent.bottom
        bottomInset: page.safeBottom
        OrvaneGlass {
            anchors.fill: parent
            radius: 28
            blur: 14
            tint: Qt.alpha(page.skin.background, 0.78)
            TactileIconButton {
                objectName: "wallet-back"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                icon: "back"
                label: "返回"
                iconColor: page.skin.onBackground
                onClicked: page.back()
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Item {
                    width: 38
                    height: 38
                    TactileIconButton {
                        id: refreshButton
                        objectName: "wallet-refresh"
                        anchors.fill: parent
                        // Stays in place (and in the accessibility tree) while it is off.
                        enabled: !page.controller.loading
                        icon: page.controller.loading ? "" : "refresh"
                        label: "刷新"
                        iconColor: page.skin.onBackground
                        onClicked: page.controller.refresh()
                    }
                    KitSpinner {
                        visible: page.controller.loading
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        stroke: 2
                        color: page.skin.onBackground
                    }
                }
                TactileIconButton {
                    id: viewButton
                    objectName: "wallet-view"
                    visible: page.controller.canChangeView
                    enabled: !page.controller.loading
                    icon: "filter"
                    label: "回执显示范围"
                    iconColor: page.skin.onBackground
                    onClicked: page.openViewMenu()
                }
            }
        }
    }
}
