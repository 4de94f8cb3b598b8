import QtQuick
import Orvane.Design
import Orvane.Widgets

// Tooltips for the kit gallery, pinned open: above a toolbar button, beside
// a rail icon, and a longer one that wraps.
Item {
    id: section
    width: 460
    height: 176
    Accessible.role: Accessible.Grouping
    Accessible.name: "文字提示"

    Row {
        x: 8
        y: 44
        spacing: 12
        CircleIconButton {
            id: share
            icon: "share"
            label: "分享"
            pressAction: function () {}
            OrvaneToolTip {
                target: share
                text: "分享给成员"
                pinned: true
            }
        }
        CircleIconButton {
            icon: "edit"
            label: "编辑"
            pressAction: function () {}
        }
        CircleIconButton {
            id: more
            icon: "more"
            label: "更多"
            pressAction: function () {}
        }
    }
    OrvaneToolTip {
        target: more
        text: "更多操作：复制链接、移到归档、设置提醒与负责人"
        maxWidth: 180
        pinned: true
    }

    Column {
        x: 260
        y: 16
        spacing: 6
        TactileIconButton {
            icon: "checklist"
            label: "任务"
            pressAction: function () {}
        }
        TactileIconButton {
            id: store
            icon: "store"
            label: "任务广场"
            pressAction: function () {}
            OrvaneToolTip {
                target: store
                text: "任务广场"
                beside: true
                pinned: true
            }
        }
        TactileIconButton {
            icon: "mail"
            label: "邀请"
            pressAction: function () {}
        }
    }

    GalleryCaption {
        y: section.height - height
        width: section.width
        text: "悬停或用 Tab 聚焦后出现，按下或离开即隐藏"
    }
}
