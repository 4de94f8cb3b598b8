pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The tokens page over its controller: the title, the placeholder, the error
// state or the tokens (or the one row that opens the form), and the bottom
// bar with the back button and "新建令牌".
FocusScope {
    id: root
    required property PersonalTokensController controller
    readonly property int view: root.controller.view

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function openCreate() {
        if (!root.controller.busy)
            flows.create(root)
    }

    PersonalTokensFlows {
        id: flows
        controller: root.controller
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: "personal-tokens-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: column.implicitHeight + 16 + bar.height + 28
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "个人访问令牌"

            Column {
                id: column
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                VurirePageTitle {
                    width: parent.width
                    compact: true
                    title: "个人访问令牌"
                    Accessible.role: Accessible.Heading
                    Accessible.name: "个人访问令牌"
                }

                V2LoadingList {
                    objectName: "personal-tokens-loading"
                    visible: root.view === PersonalTokensController.View.Placeholder
                    width: parent.width
                    itemCount: 3
                    minCardHeight: 60
                }
                V2ErrorState {
                    objectName: "personal-tokens-error"
                    visible: root.view === PersonalTokensController.View.Failed
                    width: parent.width
                    title: "没有加载出来"
                    error: root.controller.errorInfo
                    onRetry: root.controller.retry()
                }
                GroupedSection {
                    visible: root.view === PersonalTokensController.View.Empty
                    width: parent.width
                    GroupedRow {
                        objectName: "personal-tokens-empty"
                        title: "还没有个人访问令牌"
                        subtitle: "点击右下角「新建令牌」即可生成"
                        icon: "terminal"
                        chevron: false
                        tappable: !root.controller.busy
                        Accessible.name: "还没有个人访问令牌"
                        onClicked: root.openCreate()
                    }
                }
                GroupedSection {
                    objectName: "personal-tokens-list"
                    visible: root.view === PersonalTokensController.View.Items
                    width: parent.width
                    header: root.controller.sectionTitle
                    Accessible.role: Accessible.Grouping
                    Accessible.name: root.controller.sectionTitle
                    Repeater {
                        model: root.controller.rows
                        delegate: GroupedRow {
                            id: tokenRow
                            required property patTokenRow row
                            objectName: "pat-row-" + tokenRow.row.tokenId
                            title: tokenRow.row.title
                            subtitle: tokenRow.row.subtitle
                            chevron: false
                            activeFocusOnTab: true
                            Accessible.role: Accessible.ListItem
                            Accessible.name: tokenRow.row.title + " " + tokenRow.row.statusLabel + " " + tokenRow.row.subtitle
                            trailing: Component {
                                Row {
                                    spacing: 8
                                    V2Pill {
                                        objectName: "pat-status-" + tokenRow.row.tokenId
                                        anchors.verticalCenter: parent.verticalCenter
                                        label: tokenRow.row.statusLabel
                                        tone: tokenRow.row.active ? Tokens.palette.success
                                            : tokenRow.row.expired ? Tokens.palette.warning : Tokens.palette.textTertiary
                                    }
                                    QuietButton {
                                        objectName: "revoke-pat-" + tokenRow.row.tokenId
                                        visible: tokenRow.row.active
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "吊销"
                                        tint: Tokens.palette.danger
                                        buttonHeight: 32
                                        enabled: !root.controller.busy
                                        Accessible.name: "吊销 " + tokenRow.row.title
                                        onClicked: flows.revoke(root, tokenRow.row.tokenId, tokenRow.row.title)
                                    }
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
            onBack: root.goBack()
            V2EditorPrimaryButton {
                objectName: "create-pat-button"
                label: "新建令牌"
                hasAction: !root.controller.busy
                onTriggered: root.openCreate()
            }
        }
    }
}
