import QtQuick
import Orvane.Design
import Orvane.Widgets

GallerySection {
    id: section
    title: "页面路由与未保存提醒"

    Component {
        id: editorPage
        Item {
            id: editor
            property OrvaneRoute route: null
            UnsavedChangesGuard {
                id: guard
                anchors.fill: parent
                dirty: field.text !== "周会纪要"
                Column {
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 12
                    VurireBackRow {}
                    VurirePageTitle {
                        title: "编辑任务"
                        subtitle: "修改后返回会询问是否放弃。向右滑动也可返回。"
                    }
                    RoundRect {
                        width: parent.width
                        height: 44
                        radius: 12
                        color: Tokens.palette.fill
                        TextInput {
                            id: field
                            anchors.fill: parent
                            anchors.margins: 12
                            text: "周会纪要"
                            color: Tokens.palette.textPrimary
                            font: Tokens.labelFont(15, 500)
                            activeFocusOnTab: true
                            Accessible.role: Accessible.EditableText
                            Accessible.name: "任务标题"
                        }
                    }
                    BackGestureBlocker {
                        width: parent.width
                        height: 44
                        RoundRect {
                            anchors.fill: parent
                            radius: 12
                            color: Tokens.palette.accentSoft
                            KitText {
                                anchors.centerIn: parent
                                text: "这里的横向拖动不会触发返回"
                                color: Tokens.palette.accent
                                font: Tokens.labelFont(13, 500)
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        spacing: 10
        QuietButton {
            text: "打开编辑页"
            onClicked: {
                if (OrvaneModals.navigatorOf(section))
                    OrvaneModals.navigatorOf(section).orvaneRoute(editorPage, "task-edit")
            }
        }
    }
}
