import QtQuick
import Orvane.Design
import Orvane.Widgets

GallerySection {
    id: section
    title: "分组表单"

    Flow {
        width: parent.width
        spacing: 16
        GroupedSection {
            width: Math.min(section.width, 420)
            header: "通知"
            footer: "关闭后，你仍会在任务页看到新的指派。"
            GroupedRow {
                title: "推送通知"
                subtitle: "新任务、评论与提醒"
                icon: "info"
                iconTile: Tokens.palette.accent
                tappable: true
            }
            GroupedRow {
                title: "提醒时间"
                value: "提前 15 分钟"
                icon: "clock"
                tappable: true
            }
            GroupedRow {
                title: "成员"
                afterTitle: Component {
                    OrvaneBadge {
                        count: 12
                        maxShown: 9
                    }
                }
                trailing: Component {
                    AvatarStack {
                        names: GalleryDemos.avatarNames(5)
                        size: 24
                    }
                }
            }
            GroupedRow {
                title: "退出空间"
                icon: "trash"
                destructive: true
                tappable: true
            }
        }
        Column {
            width: Math.min(section.width, 420)
            spacing: 12
            PaperCard {
                width: parent.width
                height: 96
                tappable: true
                Column {
                    spacing: 6
                    KitText {
                        text: "本周计划"
                        color: Tokens.palette.textPrimary
                        font: Tokens.titleFont(17, 600)
                    }
                    KitText {
                        text: "完成 7 / 12 项任务"
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(13, 400)
                    }
                }
            }
            VurireSurface {
                width: parent.width
                height: 64
                radius: 14
                padding: 14
                KitText {
                    text: "表面：卡片色与细边框"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, 500)
                }
            }
            Row {
                spacing: 16
                AvatarStack {
                    names: []
                }
                AvatarStack {
                    names: GalleryDemos.avatarNames(1)
                }
                AvatarStack {
                    names: GalleryDemos.avatarNames(5)
                }
            }
            VurireBackRow {}
        }
    }
}
