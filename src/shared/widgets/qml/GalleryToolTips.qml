import QtQuick
import Orvane.Design
import Orvane.Widgets

// Tooltips for the kit gallery: above a toolbar button, beside a rail icon,
// and a longer one that wraps. Pinned open for the section's screenshots; the
// gallery page shows them on hover (a pinned tip of a scrolled-away button
// would float over the page).
Item {
    id: section
    property bool pinned: true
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
            OrvaneToolTip {
                target: share
                text: "分享给成员"
                pinned: section.pinned
            }
        }
        CircleIconButton {
            icon: "edit"
            label: "编辑"
        }
        CircleIconButton {
            id: more
            icon: "more"
            label: "更多"
        }
    }
    OrvaneToolTip {
        target: more
        text: "更多操作：复制链接、移到归档、设置提醒与负责人"
        maxWidth: 180
        pinned: section.pinned
    }

    Column {
        x: 260
        y: 16
        spacing: 6
        TactileIconButton {
            icon: "checklist"
            label: "任务"
        }
        TactileIconButton {
            id: store
            icon: "store"
            label: "任务广场"
            OrvaneToolTip {
                target: store
                text: "任务广场"
                beside: true
                pinned: section.pinned
            }
        }
        TactileIconButton {
            icon: "mail"
            label: "邀请"
        }
    }

    GalleryCaption {
        y: section.height - height
        width: section.width
        text: "悬停或用 Tab 聚焦后出现，按下或离开即隐藏"
    }
}
