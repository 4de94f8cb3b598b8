import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "选项网格与选择器"
    property var rule: "weekly"
    property string picked: "（未选择）"

    GalleryDemo { name: "picker"; onOpened: section.openPicker() }

    function openPicker() {
        protocolPicker.open(section)
    }

    VurirePicker {
        id: protocolPicker
        current: "anthropic"
        ModalEntry { key: "provider-openai"; value: "openai"; label: "OpenAI 兼容"; description: "密钥保存在服务端" }
        ModalEntry { key: "provider-anthropic"; value: "anthropic"; label: "Anthropic 协议"; description: "密钥保存在本机" }
        ModalEntry { key: "provider-local"; value: "local"; label: "本地直连"; description: "不经过服务端" }
        onDecided: (value) => { section.picked = String(value) }
        onDismissed: section.picked = "（未选择）"
    }

    VurireOptionGrid {
        width: Math.min(parent.width, 420)
        columns: 3
        selected: section.rule
        onActivated: function (value) { section.rule = value }
        options: GalleryDemos.repeatRules
    }
    VurireOptionGrid {
        width: Math.min(parent.width, 420)
        columns: 4
        enabled: false
        selected: 8
        options: GalleryDemos.contextSizes
    }
    Row {
        spacing: 12
        QuietButton {
            text: "选择模型协议"
            onClicked: section.openPicker()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "已选：" + section.picked
        }
    }
}
