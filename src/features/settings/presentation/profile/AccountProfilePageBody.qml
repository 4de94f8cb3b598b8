pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The profile page over its controller: the title, then either the signed-out
// state or 个人资料 (avatar, aura ring, nickname) and 账号信息 (user code,
// e-mail), and the back bar; the dialogs and the ring sheet it opens.
FocusScope {
    id: root
    required property AccountProfileController controller

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    AccountProfileFlows {
        id: flows
        controller: root.controller
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 760

        Flickable {
            id: scroller
            objectName: "account-profile-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: content.implicitHeight + 16 + bar.height + 28
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "账号与资料"

            Column {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 0

                VurirePageTitle {
                    width: parent.width
                    compact: true
                    title: "账号与资料"
                    Accessible.name: "账号与资料"
                }
                Item { width: 1; height: 12 }

                OrvaneEmptyState {
                    objectName: "account-profile-signed-out"
                    visible: !root.controller.signedIn
                    width: parent.width
                    title: "未登录"
                    body: "登录后管理你的账号资料。"
                }

                GroupedSection {
                    objectName: "account-profile-section"
                    visible: root.controller.signedIn
                    width: parent.width
                    header: "个人资料"
                    GroupedRow {
                        id: avatarRow
                        objectName: "account-profile-avatar"
                        title: "头像"
                        implicitHeight: 76
                        Accessible.name: "头像"
                        leading: Component {
                            UserAvatar {
                                size: 52
                                name: root.controller.displayName
                                spec: root.controller.avatarSpec
                                aura: true
                                auraPreset: root.controller.ringPreset
                            }
                        }
                        trailing: Component {
                            QuietButton {
                                objectName: "account-profile-avatar-btn"
                                text: "更换"
                                buttonHeight: 34
                                enabled: root.controller.online
                                Accessible.name: "更换头像"
                                onClicked: flows.changeAvatar(root)
                            }
                        }
                    }
                    GroupedRow {
                        objectName: "account-profile-pro-ring"
                        title: "Pro 液态光环"
                        icon: "sparkle"
                        iconColor: Tokens.palette.accent
                        value: root.controller.ringName
                        tappable: root.controller.online
                        chevron: root.controller.online
                        Accessible.name: "Pro 液态光环，" + root.controller.ringName
                        onClicked: flows.pickRing(root)
                    }
                    GroupedRow {
                        objectName: "account-profile-nickname"
                        title: "昵称"
                        icon: "person"
                        value: root.controller.displayName
                        tappable: root.controller.online
                        chevron: root.controller.online
                        Accessible.name: "昵称，" + root.controller.displayName
                        onClicked: flows.editNickname(root)
                    }
                }

                GroupedSection {
                    objectName: "account-profile-info"
                    visible: root.controller.signedIn
                    width: parent.width
                    header: "账号信息"
                    GroupedRow {
                        objectName: "account-profile-user-code"
                        title: "用户 ID"
                        icon: "badge"
                        value: root.controller.userCode
                        Accessible.name: "用户 ID，" + root.controller.userCode
                        trailing: root.controller.hasUserCode ? copyButton : null
                    }
                    GroupedRow {
                        objectName: "account-profile-email"
                        title: "邮箱"
                        icon: "mail"
                        value: root.controller.email
                        Accessible.name: "邮箱，" + root.controller.email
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
        }
    }

    Component {
        id: copyButton
        CopyIconButton {
            objectName: "account-profile-copy-code"
            text: root.controller.userCode
            label: "复制用户 ID"
            size: 32
        }
    }
}
