pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets

// The gallery's sample bottom sheet: a few settings rows; the destructive
// one closes the sheet with "clear".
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
                        if (sheet.route)
                            sheet.route.close("clear")
                    }
                }
            }
        }
    }
}
