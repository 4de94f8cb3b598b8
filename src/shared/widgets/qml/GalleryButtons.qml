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
            onClicked: section.taps++
        }
        InkButton {
            text: "删除"
            fillColor: Tokens.palette.danger
            onClicked: section.taps++
        }
        InkButton {
            text: "保存中"
            busy: true
        }
        InkButton {
            text: "不可用"
            enabled: false
        }
        QuietButton {
            text: "稍后"
            onClicked: section.taps++
        }
        QuietButton {
            text: "分享"
            icon: "share"
            tint: Tokens.palette.accent
            onClicked: section.taps++
        }
        QuietButton {
            text: "不可用"
            enabled: false
        }
    }
    Flow {
        width: parent.width
        spacing: 10
        OrvaneButton {
            text: "继续编辑"
            variant: "primary"
            onClicked: section.taps++
        }
        OrvaneButton {
            text: "稍后"
            variant: "ghost"
            onClicked: section.taps++
        }
        OrvaneButton {
            text: "放弃修改"
            variant: "danger"
            onClicked: section.taps++
        }
        OrvaneButton {
            text: "下载更新"
            busy: true
        }
        OrvaneButton {
            text: "不可用"
            enabled: false
        }
    }
    Flow {
        width: parent.width
        spacing: 10
        CircleIconButton {
            icon: "back"
            label: "返回"
        }
        CircleIconButton {
            icon: "share"
            label: "分享"
            dot: true
        }
        CircleIconButton {
            icon: "send"
            label: "发送"
            filled: true
        }
        CircleIconButton {
            icon: "more"
            label: "更多"
            enabled: false
        }
        TactileIconButton {
            icon: "edit"
            label: "编辑"
        }
        TactileIconButton {
            icon: "trash"
            label: "删除（不可用）"
            enabled: false
        }
        InlineActionChip {
            icon: "plus"
            text: "添加子任务"
        }
        InlineActionChip {
            icon: "clock"
            text: "不可用"
            enabled: false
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
        items: GalleryDemos.periodSegments(tray.chosen)
        onActivated: function (index, value) { tray.chosen = index }
    }
}
