pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The markup items of the input's selection ("粗体", "斜体", "删除线", "代码",
// "链接"), shown while text is selected.
Item {
    id: root
    property var labels: []
    // A tap on an item, with its label.
    signal picked(string label)

    objectName: "chat-selection-toolbar"
    implicitHeight: row.implicitHeight
    height: visible ? implicitHeight : 0
    Accessible.role: Accessible.ToolBar
    Accessible.name: "文字格式"

    Row {
        id: row
        spacing: 6
        Repeater {
            model: root.labels
            delegate: QuietButton {
                id: item
                required property string modelData
                objectName: "chat-markup-" + item.modelData
                text: item.modelData
                buttonHeight: 30
                Accessible.name: item.modelData
                onClicked: root.picked(item.modelData)
            }
        }
    }
}
