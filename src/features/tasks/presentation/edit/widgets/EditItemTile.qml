import QtQuick
import Orvane.Design
import Orvane.Editor
import Orvane.Attachments
import Orvane.Tasks

// One item of the edit page: its pills, the item buttons, the title and
// text, the attachments, the step tag and who confirmed it. The outline turns
// green while the item holds active confirmations.
RoundRect {
    id: tile
    required property string itemId
    required property string itemTitle
    required property string itemText
    required property int version
    required property bool edited
    required property int confirmCount
    required property string confirmers
    required property bool isFinal
    required property bool deletable
    required property bool hasDelete
    required property bool hasMoveUp
    required property bool hasMoveDown
    required property bool stepShown
    required property int step
    required property string stepSentence
    required property bool stepAdjustable
    required property attachmentList itemAttachments
    required property int attachmentCount
    property bool canEdit: false
    property bool busy: false
    property bool showAttachments: true
    signal editRequested()
    signal deleteRequested()
    signal moveRequested(int delta)
    signal dependenciesRequested()

    objectName: "edit-item-" + tile.itemId
    readonly property bool narrow: tile.width < 430
    implicitHeight: content.implicitHeight + 28
    height: implicitHeight
    radius: 22
    color: Tokens.palette.card
    border.width: 1
    border.color: tile.confirmCount > 0 ? Qt.rgba(Tokens.palette.success.r, Tokens.palette.success.g,
                                                  Tokens.palette.success.b, 0.3)
                                        : Tokens.palette.border
    Accessible.role: Accessible.Grouping
    Accessible.name: tile.itemTitle !== "" ? tile.itemTitle : tile.itemText

    Column {
        id: content
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 8

        Flow {
            width: content.width
            spacing: 8
            layoutDirection: Qt.LeftToRight
            Row {
                id: pills
                spacing: 6
                width: tile.narrow ? content.width : content.width - buttons.width - 8
                height: Math.max(24, pills.childrenRect.height)
                V2EditorPill {
                    visible: tile.isFinal
                    label: "最终确认"
                    tone: Tokens.palette.violet
                    filled: true
                }
                V2EditorPill {
                    visible: tile.edited
                    label: "第 " + tile.version + " 版"
                    tone: Tokens.palette.violet
                    filled: false
                }
                V2EditorPill {
                    visible: tile.confirmCount > 0
                    label: tile.confirmCount + " 人已确认"
                    tone: Tokens.palette.success
                    filled: true
                }
            }
            Item {
                width: tile.narrow ? content.width : buttons.width
                height: buttons.height
                visible: tile.canEdit
                Row {
                    id: buttons
                    anchors.right: parent.right
                    spacing: 4
                    V2EditorIconButton {
                        objectName: "edit-item-up-" + tile.itemId
                        icon: "arrow-up"
                        label: "上移"
                        hasAction: tile.hasMoveUp && !tile.busy
                        opacity: tile.hasMoveUp ? 1 : 0.4
                        onTriggered: tile.moveRequested(-1)
                    }
                    V2EditorIconButton {
                        objectName: "edit-item-down-" + tile.itemId
                        icon: "arrow-down"
                        label: "下移"
                        hasAction: tile.hasMoveDown && !tile.busy
                        opacity: tile.hasMoveDown ? 1 : 0.4
                        onTriggered: tile.moveRequested(1)
                    }
                    V2EditorIconButton {
                        objectName: "edit-item-edit-" + tile.itemId
                        icon: "edit"
                        label: "编辑内容"
                        hasAction: !tile.busy
                        onTriggered: tile.editRequested()
                    }
                    V2EditorIconButton {
                        objectName: "edit-item-delete-" + tile.itemId
                        visible: tile.hasDelete && tile.deletable && !tile.isFinal
                        icon: "trash"
                        label: "删除条目"
                        tint: Tokens.palette.danger
                        hasAction: !tile.busy
                        onTriggered: tile.deleteRequested()
                    }
                }
            }
        }
        Text {
            visible: tile.itemTitle !== ""
            width: content.width
            text: tile.itemTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textPrimary
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Text {
            width: content.width
            text: tile.itemText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textSecondary
            font.pixelSize: 14
        }
        AttachmentStrip {
            visible: tile.showAttachments && tile.attachmentCount > 0
            width: content.width
            attachments: tile.itemAttachments
        }
        ItemStepTag {
            objectName: "edit-item-deps-" + tile.itemId
            visible: tile.stepShown
            width: content.width
            step: tile.step
            sentence: tile.stepSentence
            adjustable: tile.stepAdjustable && !tile.busy
            onAdjust: tile.dependenciesRequested()
        }
        Text {
            visible: tile.confirmCount > 0
            width: content.width
            text: "有效确认：" + tile.confirmers
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.success
            font.pixelSize: 13
        }
    }
}
