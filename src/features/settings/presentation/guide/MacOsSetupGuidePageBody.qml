pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The guide over its controller: the placeholder rows until the first status,
// the disk-image card, the install location, the four permissions, and the
// bottom bar with back, refresh and (after a launch) "开始使用".
FocusScope {
    id: root
    required property MacOsSetupGuideController controller
    required property macOsSetupInitialStatus initialStatus
    required property bool showStartButton

    Component.onCompleted: root.controller.start(root.initialStatus)

    function close() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: "macos-setup-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: column.implicitHeight + 16 + bar.height + 28
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "系统权限检查"

            Column {
                id: column
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                VurirePageTitle {
                    width: parent.width
                    compact: true
                    title: "系统权限检查"
                    Accessible.name: "系统权限检查"
                }

                V2LoadingList {
                    objectName: "macos-setup-loading"
                    visible: root.controller.placeholder
                    width: parent.width
                    itemCount: 4
                    minCardHeight: 54
                }

                Column {
                    objectName: "macos-setup-content"
                    visible: !root.controller.placeholder
                    width: parent.width
                    spacing: 4

                    VurireSurface {
                        objectName: "macos-setup-dmg-card"
                        visible: root.controller.runningFromDmg
                        width: parent.width
                        height: dmgColumn.implicitHeight + 32
                        Accessible.role: Accessible.Grouping
                        Accessible.name: "当前正在安装包映像中运行"

                        Row {
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 12
                            KitIcon {
                                name: "error-outline"
                                size: 24
                                width: 24
                                height: 24
                                color: Tokens.palette.warning
                            }
                            Column {
                                id: dmgColumn
                                width: parent.width - 36
                                spacing: 6
                                KitText {
                                    width: parent.width
                                    text: "当前正在安装包映像中运行"
                                    wrapMode: Text.Wrap
                                    color: Tokens.palette.textPrimary
                                    font: Tokens.labelFont(15, 700)
                                }
                                KitText {
                                    width: parent.width
                                    text: "请将「岚驿」拖入「应用程序」后打开。"
                                    wrapMode: Text.Wrap
                                    color: Tokens.palette.textSecondary
                                    font: Tokens.labelFont(13, 400)
                                }
                                QuietButton {
                                    objectName: "macos-setup-open-applications"
                                    text: "打开应用程序"
                                    icon: "folder"
                                    buttonHeight: 34
                                    onClicked: root.controller.openApplications()
                                }
                            }
                        }
                    }

                    GroupedSection {
                        header: "安装位置"
                        GroupedRow {
                            objectName: "macos-setup-install"
                            title: "应用程序目录"
                            subtitle: root.controller.inApplications ? "已放入应用程序目录" : "建议移入应用程序目录"
                            icon: "folder"
                            iconColor: root.controller.inApplications ? Tokens.palette.success : Tokens.palette.warning
                            tappable: !root.controller.inApplications
                            chevron: !root.controller.inApplications
                            trailing: Component {
                                KitText {
                                    objectName: "macos-setup-install-value"
                                    text: root.controller.inApplications ? "已就绪" : "待移入"
                                    color: root.controller.inApplications ? Tokens.palette.success : Tokens.palette.warning
                                    font: Tokens.labelFont(13.5, 500)
                                }
                            }
                            onClicked: root.controller.openApplications()
                        }
                    }

                    GroupedSection {
                        header: "核心权限"
                        Repeater {
                            model: root.controller.permissions
                            delegate: GroupedRow {
                                id: permissionRow
                                required property macOsSetupPermissionRow row
                                objectName: permissionRow.row.key
                                title: permissionRow.row.title
                                subtitle: permissionRow.row.subtitle
                                icon: permissionRow.row.icon
                                iconColor: permissionRow.row.granted ? Tokens.palette.success
                                                                     : (permissionRow.row.quiet ? Tokens.palette.textSecondary
                                                                                                : Tokens.palette.accent)
                                value: permissionRow.row.label
                                // The state is what the row is for: read it out with the title.
                                Accessible.description: permissionRow.row.label
                                tappable: !permissionRow.row.granted
                                chevron: !permissionRow.row.granted
                                onClicked: root.controller.tapPermission(permissionRow.row.key)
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
            onRefreshTapped: root.controller.reload()
            onBack: root.close()

            V2EditorPrimaryButton {
                objectName: "macos-setup-start"
                visible: root.showStartButton
                label: "开始使用"
                onTriggered: root.close()
            }
        }
    }
}
