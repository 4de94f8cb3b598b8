pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "小部件"

    Row {
        spacing: 12
        CopyIconButton {
            text: "ORV-2817"
            label: "复制用户 ID"
            size: 32
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "用户 ID：ORV-2817"
        }
    }
    // Checkboxes and a single choice, each toggled by its own tap.
    Row {
        spacing: 18
        OrvaneCheckbox {
            id: remember
            objectName: "gallery-checkbox"
            text: "本会话同操作免审"
            checked: true
            onToggled: remember.checked = !remember.checked
        }
        OrvaneCheckbox {
            id: plain
            text: "稍后提醒"
            onToggled: plain.checked = !plain.checked
        }
        OrvaneCheckbox {
            round: true
            text: "单选（已选）"
            checked: true
        }
        OrvaneCheckbox {
            round: true
            text: "单选"
        }
    }
    Flow {
        width: parent.width
        spacing: 10
        Repeater {
            model: ListModel {
                ListElement { tone: "info"; title: "提示"; message: "成员可以在空间设置中调整权限。" }
                ListElement { tone: "warning"; title: "你已被禁言"; message: "禁言结束后才能在大厅发言。" }
                ListElement { tone: "danger"; title: "不能再发送消息"; message: "对方已不是你的好友。" }
                ListElement { tone: "success"; title: "已同步"; message: "所有更改都已保存到服务端。" }
            }
            delegate: OrvaneInlineAlert {
                required tone
                required title
                required message
                width: Math.min(section.width, 360)
            }
        }
    }
}
