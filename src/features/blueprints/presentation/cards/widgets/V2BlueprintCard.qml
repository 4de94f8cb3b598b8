pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// One blueprint: its title with the favourite star, the description, the
// facts line and its actions. Actions that send something work only online.
PaperCard {
    id: card
    required property string blueprintId
    required property string title
    required property string description
    required property string facts
    required property bool favorite
    property bool busy: false
    property bool selected: false
    property bool offerEdit: false
    property bool offerCopy: false
    property bool offerDelete: false
    signal opened()
    signal favoriteToggled()
    signal publishRequested()
    signal editRequested()
    signal copyRequested()
    signal deleteRequested()

    objectName: "blueprint-card-" + blueprintId
    cardRadius: 22
    padding: 16
    borderColor: card.selected ? Tokens.palette.accent : (Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider)
    tappable: true
    onClicked: card.opened()
    Accessible.name: card.title

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, 32)
            Text {
                id: titleText
                width: parent.width - star.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
            RoundRect {
                id: star
                objectName: "blueprint-star-" + card.blueprintId
                width: 36
                height: 32
                radius: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.width: activeFocus ? 2 : 0
                border.color: Tokens.palette.accent
                opacity: Editor.online ? 1 : 0.5
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: card.favorite ? "取消收藏" : "收藏蓝图"
                Accessible.onPressAction: if (Editor.online) card.favoriteToggled()
                Keys.onReturnPressed: if (Editor.online) card.favoriteToggled()
                Keys.onSpacePressed: if (Editor.online) card.favoriteToggled()
                KitIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: card.favorite ? "star-filled" : "star"
                    color: card.favorite ? Tokens.palette.warning : Tokens.palette.textTertiary
                    Accessible.ignored: true
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (Editor.online) card.favoriteToggled()
                }
                OrvaneToolTip {
                    target: star
                    text: card.favorite ? "取消收藏" : "收藏蓝图"
                }
            }
        }
        Text {
            visible: card.description !== ""
            width: parent.width
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14
            color: Tokens.palette.textSecondary
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: card.facts
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            Accessible.name: text
        }
        Flow {
            width: parent.width
            spacing: 8
            V2EditorSoftButton {
                objectName: "blueprint-publish-" + card.blueprintId
                label: card.busy ? "准备中…" : "发布任务"
                icon: "arrow-up-right"
                tint: Tokens.palette.accent
                hasAction: !card.busy
                requireOnline: true
                onTriggered: card.publishRequested()
            }
            V2EditorSoftButton {
                objectName: "blueprint-edit-" + card.blueprintId
                visible: card.offerEdit
                label: "编辑"
                icon: "edit"
                requireOnline: true
                onTriggered: card.editRequested()
            }
            V2EditorSoftButton {
                objectName: "blueprint-copy-" + card.blueprintId
                visible: !card.offerEdit && card.offerCopy
                label: "另存为"
                icon: "copy"
                requireOnline: true
                onTriggered: card.copyRequested()
            }
            V2EditorSoftButton {
                objectName: "blueprint-delete-" + card.blueprintId
                visible: card.offerDelete
                label: "删除"
                icon: "trash"
                tint: Tokens.palette.danger
                requireOnline: true
                onTriggered: card.deleteRequested()
            }
        }
    }
}
