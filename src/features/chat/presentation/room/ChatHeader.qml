import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Presence

// The room's header on frosted glass: back, the conversation's avatar, title
// and subtitle (with a bell when muted), and the files (halls only), search
// and settings buttons.
OrvaneGlass {
    id: root
    required property chatPageHeader header
    required property ChatPageController controller
    readonly property color ring: root.header.hall ? root.header.ringColor : Tokens.palette.accent

    radius: 22
    blur: 14
    Accessible.role: Accessible.Grouping
    Accessible.name: root.header.title

    Row {
        id: row
        x: 8
        width: parent.width - 16
        height: parent.height
        spacing: 0

        CircleIconButton {
            objectName: "chat-back"
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "返回"
            diameter: 38
            onClicked: {
                root.forceActiveFocus()
                if (OrvaneModals.navigatorOf(root))
                    OrvaneModals.navigatorOf(root).maybePop()
            }
        }
        Item {
            width: 8
            height: 1
        }
        Pressable {
            id: titleArea
            objectName: "chat-title"
            width: row.width - 38 - 8 - 4 - actions.width
            height: parent.height
            label: root.header.title
            // Only a direct chat with a peer opens something from its title.
            tappable: root.header.hasPeer
            onClicked: root.controller.openPeerCard()
            Row {
                height: parent.height
                spacing: 10
                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    width: avatar.width + 5
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 1.5
                    border.color: root.ring
                    RoundRect {
                        anchors.centerIn: parent
                        width: avatar.width + 2
                        height: width
                        radius: width / 2
                        color: "transparent"
                        border.width: 1
                        border.color: Tokens.palette.card
                    }
                    ConversationAvatar {
                        id: avatar
                        anchors.centerIn: parent
                        hall: root.header.hall
                        name: root.header.title
                        spec: root.header.avatarSpec
                        size: 34
                    }
                }
                // The bell sits 6 px after the title column.
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Column {
                        width: Math.max(0, titleArea.width - (avatar.width + 5) - 10 - (root.header.muted ? 22 : 0))
                        spacing: 1
                        KitText {
                            objectName: "chat-title-text"
                            width: parent.width
                            text: root.header.title
                            font: Tokens.titleFont(16.5, 600)
                            color: Tokens.palette.textPrimary
                            Accessible.role: Accessible.Heading
                            Accessible.name: root.header.title
                        }
                        KitText {
                            objectName: "chat-subtitle"
                            visible: text.length > 0
                            width: parent.width
                            text: root.header.subtitle
                            font: Tokens.labelFont(11.5, 500)
                            color: Tokens.palette.textTertiary
                        }
                        // A friend's presence, where the line says nothing else.
                        PresenceLabel {
                            objectName: "chat-presence"
                            visible: root.header.subtitle.length === 0
                            userId: root.header.peerId
                            textSize: 11.5
                            dotSize: 6
                        }
                    }
                    RoomGlyph {
                        objectName: "chat-muted"
                        visible: root.header.muted
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "bell-off"
                        color: Tokens.palette.textTertiary
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "已免打扰"
                    }
                }
            }
        }
        Item {
            width: 4
            height: 1
        }
        Row {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            ChatRoundButton {
                objectName: "chat-orvane-files"
                visible: root.header.hasFiles
                glyph: "folder"
                label: "岚驿文件"
                onClicked: root.controller.openFiles()
            }
            CircleIconButton {
                objectName: "chat-search"
                icon: "search"
                label: "搜索聊天记录"
                diameter: 38
                onClicked: root.controller.openSearch()
            }
            CircleIconButton {
                objectName: "chat-settings"
                icon: "more"
                label: "设置"
                diameter: 38
                onClicked: root.controller.openSettings()
            }
        }
    }
}
