import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "选项网格与选择器"
    property var rule: "weekly"
    property string picked: "（未选择）"
    property string pickedDay: "（未选择）"
    property string pickedTime: "（未选择）"

    GalleryDemo { name: "picker"; onOpened: section.openPicker() }
    GalleryDemo { name: "date-picker"; onOpened: section.openDatePicker() }
    GalleryDemo { name: "time-picker"; onOpened: section.openTimePicker() }

    function openPicker() {
        protocolPicker.open(section)
    }
    function openDatePicker() {
        // A fixed range, so that the demo looks the same on every day.
        datePicker.open(section, GalleryDemos.day(2026, 3, 10), GalleryDemos.day(2031, 1, 1),
                        GalleryDemos.day(2026, 3, 18))
    }
    function openTimePicker() {
        timePicker.open(section, 20, 30)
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
    OrvaneDatePicker {
        id: datePicker
        onPicked: (day) => { section.pickedDay = day.year + "年" + day.month + "月" + day.day + "日" }
        onDismissed: section.pickedDay = "（未选择）"
    }
    OrvaneTimePicker {
        id: timePicker
        onPicked: (hour, minute) => { section.pickedTime = hour + ":" + (minute < 10 ? "0" : "") + minute }
        onDismissed: section.pickedTime = "（未选择）"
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
    Row {
        spacing: 12
        QuietButton {
            text: "选择日期"
            onClicked: section.openDatePicker()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "日期：" + section.pickedDay
        }
    }
    Row {
        spacing: 12
        QuietButton {
            text: "选择时间"
            onClicked: section.openTimePicker()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "时间：" + section.pickedTime
        }
    }
}
