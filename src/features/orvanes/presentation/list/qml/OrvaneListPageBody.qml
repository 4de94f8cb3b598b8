pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the 我的 tab's master page shows of the space list's and the hub's
// controllers.
Item {
    id: page
    required property OrvaneListPageController controller
    required property PersonalHubController hubController

    signal logout()
    signal detailRequested(Component component, string name, string key)
    signal manageRequested(string orvaneId)
    signal entryRequested(string key)
    signal checkUpdateRequested()
    signal legalDocumentRequested(string documentId)
    signal changeAvatarRequested()

    readonly property bool busy: page.controller.busy

    // The list page's flows, which its host runs.
    signal createRequested()
    signal joinRequested()
    signal allRequested()

    onVisibleChanged: if (page.visible) page.hubController.refreshGreeting()

    function pick(orvaneId: string) {
        page.controller.enter(orvaneId)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 24 + 96
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: if (flick.contentY < -64) page.controller.refresh()

        Column {
            id: body
            x: 20
            width: flick.width - 40
            topPadding: 16
            spacing: 16

            VurirePageTitle {
                title: "我的"
                Accessible.role: Accessible.Heading
                Accessible.name: "我的"
            }

            Item {
                id: blocks
                readonly property bool wide: flick.width >= 900
                width: parent.width
                height: blocks.wide ? Math.max(left.implicitHeight, hub.implicitHeight)
                                    : left.implicitHeight + 18 + hub.implicitHeight

                Column {
                    id: left
                    width: blocks.wide ? blocks.width - 340 - 24 : blocks.width
                    spacing: 18

                    // The profile hero.
                    ProfileHero {
                        width: parent.width
                        controller: page.hubController
                        onAccountProfileRequested: page.entryRequested("account-profile")
                    }

                    // The spaces block.
                    Column {
                        width: parent.width
                        spacing: 12

                        V2LoadingList {
                            objectName: "orvanes-loading"
                            visible: page.controller.loading
                            width: parent.width
                            itemCount: 2
                            minCardHeight: 64
                        }

                        V2ErrorState {
                            objectName: "orvanes-error"
                            visible: page.controller.error !== ""
                            width: parent.width
                            height: 220
                            error: page.controller.errorInfo
                            onRetry: page.controller.refresh()
                        }

                        GroupedSection {
                            objectName: "orvanes-section"
                            visible: page.controller.hasList
                            header: page.controller.header
                            Accessible.role: Accessible.Grouping
                            Accessible.name: header

                            Repeater {
                                model: page.controller.rows
                                delegate: OrvaneSpaceRow {
                                    id: spaceRow
                                    width: parent ? parent.width : 0
                                    onPicked: page.pick(spaceRow.orvaneId)
                                    onManage: page.manageRequested(spaceRow.orvaneId)
                                }
                            }
                            OrvaneActionRow {
                                objectName: "view-all-orvanes"
                                visible: page.controller.showViewAll
                                width: parent ? parent.width : 0
                                title: "查看全部岚驿"
                                icon: "chevron-right"
                                iconColor: Tokens.palette.accent
                                value: "共 " + page.controller.count + " 个"
                                label: title + "，" + value
                                onTapped: page.allRequested()
                            }
                            OrvaneActionRow {
                                objectName: "create-orvane-row"
                                width: parent ? parent.width : 0
                                title: page.controller.createLabel
                                icon: "plus"
                                iconColor: Tokens.palette.textPrimary
                                enabled: !page.busy
                                inert: page.busy
                                onTapped: page.createRequested()
                            }
                            OrvaneActionRow {
                                objectName: "join-orvane-row"
                                width: parent ? parent.width : 0
                                title: "用邀请码加入"
                                icon: "send"
                                iconColor: Tokens.palette.textPrimary
                                enabled: !page.busy
                                inert: page.busy
                                onTapped: page.joinRequested()
                            }
                        }
                    }
                }

                // The hub's column.
                PersonalHub {
                    id: hub
                    x: blocks.wide ? blocks.width - 340 : 0
                    y: blocks.wide ? 0 : left.implicitHeight + 18
                    width: blocks.wide ? 340 : blocks.width
                    controller: page.hubController
                    onDetailRequested: function (component, name, key) { page.detailRequested(component, name, key) }
                    onEntryRequested: function (key) { page.entryRequested(key) }
                    onCheckUpdateRequested: page.checkUpdateRequested()
                    onLegalDocumentRequested: function (documentId) { page.legalDocumentRequested(documentId) }
                    onChangeAvatarRequested: page.changeAvatarRequested()
                    onLogout: page.logout()
                }
            }
        }
    }
}
