pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// In multi-select mode in place of the composer: the count and the batch
// actions. Forward asks the page for a target (forwardRequested).
Item {
    id: bar
    objectName: "chat-multi-select-bar"
    required property ChatRoomActionsController actions
    signal forwardRequested()

    implicitHeight: 64
    visible: bar.actions.multiSelect

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.card
        Rectangle {
            width: parent.width
            height: 1
            color: Tokens.palette.border
        }
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 8
        QuietButton {
            objectName: "multi-select-exit"
            text: "取消"
            Accessible.name: "取消多选"
            pressAction: function () { bar.actions.exitMultiSelect() }
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            text: "已选 " + bar.actions.selectedCount + " 条"
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(15, 600)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 12
        spacing: 8
        QuietButton {
            objectName: "multi-select-copy"
            visible: bar.actions.selectionCopyable
            enabled: bar.actions.selectedCount > 0
            text: "复制"
            Accessible.name: "复制所选消息"
            pressAction: function () { bar.actions.batchCopy() }
        }
        QuietButton {
            objectName: "multi-select-forward"
            visible: bar.actions.selectionForwardable
            enabled: bar.actions.selectedCount > 0
            text: "转发"
            Accessible.name: "转发所选消息"
            pressAction: function () { bar.forwardRequested() }
        }
        QuietButton {
            objectName: "multi-select-hide"
            enabled: bar.actions.selectedCount > 0
            text: "删除"
            tint: Tokens.palette.danger
            Accessible.name: "删除所选消息"
            pressAction: function () { bar.actions.batchHideNow() }
        }
    }
}
