import QtQuick
import Orvane.Design
import Orvane.Widgets

GallerySection {
    id: section
    title: "按钮与按压"
    property int taps: 0

    Flow {
        width: parent.width
        spacing: 10
        InkButton {
            text: "创建任务"
            icon: "plus"
            pressAction: function () { section.taps++ }
        }
        InkButton {
            text: "删除"
            fillColor: Tokens.palette.danger
            pressAction: function () { section.taps++ }
        }
        InkButton {
            text: "保存中"
            busy: true
            pressAction: function () {}
        }
        InkButton {
            text: "不可用"
        }
        QuietButton {
            text: "稍后"
            pressAction: function () { section.taps++ }
        }
        QuietButton {
            text: "分享"
            icon: "share"
            tint: Tokens.palette.accent
            pressAction: function () { section.taps++ }
        }
        QuietButton {
            text: "不可用"
        }
    }
    Flow {
        width: parent.width
        spacing: 10
        OrvaneButton {
            text: "继续编辑"
            variant: "primary"
            pressAction: function () { section.taps++ }
        }
        OrvaneButton {
            text: "稍后"
            variant: "ghost"
            pressAction: function () { section.taps++ }
        }
        OrvaneButton {
            text: "放弃修改"
            variant: "danger"
            pressAction: function () { section.taps++ }
        }
        OrvaneButton {
            text: "下载更新"
            busy: true
            pressAction: function () {}
        }
        OrvaneButton {
            text: "不可用"
        }
    }
    Flow {
        width: parent.width
        spacing: 10
        CircleIconButton {
            icon: "back"
            label: "返回"
            pressAction: function () {}
        }
        CircleIconButton {
            icon: "share"
            label: "分享"
            pressAction: function () {}
            dot: true
        }
        CircleIconButton {
            icon: "send"
            label: "发送"
            filled: true
            pressAction: function () {}
        }
        CircleIconButton {
            icon: "more"
            label: "更多"
        }
        TactileIconButton {
            icon: "edit"
            label: "编辑"
            pressAction: function () {}
        }
        TactileIconButton {
            icon: "trash"
            label: "删除（不可用）"
        }
        InlineActionChip {
            icon: "plus"
            text: "添加子任务"
            tapAction: function () {}
        }
        InlineActionChip {
            icon: "clock"
            text: "不可用"
        }
    }
    Flow {
        width: parent.width
        spacing: 8
        StatusTag {
            text: "进行中"
            tone: Tokens.palette.accent
        }
        StatusTag {
            text: "已完成"
            icon: "check"
            tone: Tokens.palette.success
        }
        StatusTag {
            text: "逾期"
            tone: Tokens.palette.danger
            filled: false
        }
        StatusTag {
            text: "待定"
            tone: Tokens.palette.warning
        }
    }
    VurireSegmentedTray {
        width: Math.min(parent.width, 420)
        property int chosen: 1
        id: tray
        items: [
            { key: "day", label: "日", selected: tray.chosen === 0, tapAction: function () { tray.chosen = 0 } },
            { key: "week", label: "周", selected: tray.chosen === 1, tapAction: function () { tray.chosen = 1 } },
            { key: "month", label: "月", selected: tray.chosen === 2, tapAction: function () { tray.chosen = 2 } },
            { key: "year", label: "年", selected: tray.chosen === 3, tapAction: function () { tray.chosen = 3 } }
        ]
    }
}
