pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// In multi-select mode in place of the composer, on a glass capsule: cancel,
// the count and the batch actions (forward where some message may be
// forwarded, copy where some is text, delete), idle while nothing is
// selected. Forward asks the page for a target (forwardRequested).
Item {
    id: bar
    objectName: "chat-multi-select-bar"
    required property ChatRoomActionsController actions
    signal forwardRequested()
    readonly property bool any: bar.actions.selectedCount > 0

    // The capsule keeps 8 px below it.
    implicitHeight: capsule.height + 8
    visible: bar.actions.multiSelect

    OrvaneGlass {
        id: capsule
        width: parent.width
        height: 56
        radius: 24
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 8
            Pressable {
                objectName: "multi-select-exit"
                anchors.verticalCenter: parent.verticalCenter
                width: exitLabel.implicitWidth + 16
                height: 40
                pressedScale: 0.99
                label: "取消"
                onClicked: bar.actions.exitMultiSelect()
                KitText {
                    id: exitLabel
                    anchors.centerIn: parent
                    text: "取消"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(14, 500)
                }
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "已选 " + bar.actions.selectedCount + " 条"
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(13.5, 600)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 6
            CircleIconButton {
                objectName: "multi-select-forward"
                visible: bar.actions.selectionForwardable
                icon: "share"
                label: "转发"
                enabled: bar.any && !bar.actions.batchForwarding
                onClicked: bar.forwardRequested()
            }
            CircleIconButton {
                objectName: "multi-select-copy"
                visible: bar.actions.selectionCopyable
                icon: "copy"
                label: "复制"
                enabled: bar.any
                onClicked: bar.actions.batchCopy()
            }
            CircleIconButton {
                objectName: "multi-select-hide"
                icon: "trash"
                label: "删除"
                enabled: bar.any
                onClicked: bar.actions.batchHideNow()
            }
        }
    }
}
