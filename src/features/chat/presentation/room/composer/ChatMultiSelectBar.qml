import QtQuick
import Orvane.Design
import Orvane.Widgets

// Replaces the composer while messages are being selected: the count and the
// batch actions (forward and copy only when some selected message allows it).
OrvaneGlass {
    id: root
    property int count: 0
    property bool canCopy: false
    property bool canForward: false
    property var exit: null
    property var copy: null
    property var forward: null
    property var remove: null

    function call(fn: var) {
        if (typeof fn === "function")
            fn()
    }

    objectName: "chat-multi-select-bar"
    radius: 24
    implicitHeight: 56
    Accessible.role: Accessible.ToolBar
    Accessible.name: "已选 " + root.count + " 条"

    Item {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12

        Pressable {
            id: cancel
            objectName: "chat-multi-select-exit"
            anchors.verticalCenter: parent.verticalCenter
            width: cancelText.implicitWidth + 12
            height: 36
            label: "取消"
            action: function () {
                root.call(root.exit)
            }
            KitText {
                id: cancelText
                anchors.centerIn: parent
                text: "取消"
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Tokens.palette.textSecondary
            }
        }
        KitText {
            x: cancel.width + 8
            anchors.verticalCenter: parent.verticalCenter
            text: "已选 " + root.count + " 条"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            CircleIconButton {
                objectName: "chat-multi-select-forward"
                visible: root.canForward
                icon: "share"
                label: "转发"
                diameter: 40
                // Without a selection the button has no action and is drawn disabled.
                pressAction: root.count >= 1 ? function () {
                    root.call(root.forward)
                } : null
            }
            CircleIconButton {
                objectName: "chat-multi-select-copy"
                visible: root.canCopy
                icon: "copy"
                label: "复制"
                diameter: 40
                // Without a selection the button has no action and is drawn disabled.
                pressAction: root.count >= 1 ? function () {
                    root.call(root.copy)
                } : null
            }
            CircleIconButton {
                objectName: "chat-multi-select-delete"
                icon: "trash"
                label: "删除"
                diameter: 40
                // Without a selection the button has no action and is drawn disabled.
                pressAction: root.count >= 1 ? function () {
                    root.call(root.remove)
                } : null
            }
        }
    }
}
