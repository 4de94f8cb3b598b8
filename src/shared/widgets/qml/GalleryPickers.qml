import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "选项网格与选择器"
    property var rule: "weekly"
    property string picked: "（未选择）"

    demos: ({
        picker: function () { section.openPicker() }
    })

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
        options: [
            { key: "rule-once", value: "once", label: "一次" },
            { key: "rule-daily", value: "daily", label: "每天" },
            { key: "rule-weekly", value: "weekly", label: "每周" },
            { key: "rule-monthly", value: "monthly", label: "每月" },
            { key: "rule-yearly", value: "yearly", label: "每年" },
            { key: "rule-workday", value: "workday", label: "工作日" },
            { key: "rule-custom", value: "custom", label: "自定义" }
        ]
    }
    VurireOptionGrid {
        width: Math.min(parent.width, 420)
        columns: 4
        enabled: false
        selected: 8
        options: [
            { key: "ctx-4", value: 4, label: "4K" },
            { key: "ctx-8", value: 8, label: "8K" },
            { key: "ctx-32", value: 32, label: "32K" },
            { key: "ctx-128", value: 128, label: "128K" }
        ]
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
