import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "弹性底部面板"
    property string answer: "—"

    demos: ({
        sheet: function () { section.openSheet() }
    })

    function openSheet() {
        settingsRequest.open(section)
    }

    OrvaneBottomSheet {
        id: settingsRequest
        content: settingsSheet
        onDecided: (value) => { section.answer = String(value) }
        onDismissed: section.answer = "未决定"
    }

    Component {
        id: settingsSheet
        VurireSheet {
            id: sheet
            title: "聊天设置"
            subtitle: "向下拖动标题栏可关闭；向上拉会有阻尼。"
            maxHeightFactor: 0.8
            body: Component {
                Column {
                    bottomPadding: 24
                    GroupedSection {
                        x: 16
                        width: parent.width - 32
                        GroupedRow {
                            title: "免打扰"
                            subtitle: "仍会收到 @ 提醒"
                            tappable: true
                        }
                        GroupedRow {
                            title: "置顶聊天"
                            value: "已开启"
                        }
                        GroupedRow {
                            title: "清空聊天记录"
                            destructive: true
                            tappable: true
                            onClicked: {
                                if (sheet.route) // qmllint disable unqualified
                                    sheet.route.close("clear")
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
            text: "打开底部面板"
            onClicked: section.openSheet()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "结果：" + section.answer
        }
    }
}
