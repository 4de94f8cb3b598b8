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
    Flow {
        width: parent.width
        spacing: 10
        Repeater {
            model: [
                { tone: "info", title: "提示", message: "成员可以在空间设置中调整权限。" },
                { tone: "warning", title: "你已被禁言", message: "禁言结束后才能在大厅发言。" },
                { tone: "danger", title: "不能再发送消息", message: "对方已不是你的好友。" },
                { tone: "success", title: "已同步", message: "所有更改都已保存到服务端。" }
            ]
            OrvaneInlineAlert {
                required property var modelData
                width: Math.min(section.width, 360)
                tone: modelData.tone
                title: modelData.title
                message: modelData.message
            }
        }
    }
}
