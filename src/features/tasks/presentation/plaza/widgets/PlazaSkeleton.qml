pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// Placeholder cards while the first page loads; they breathe.
Column {
    id: skeleton
    property int count: 3
    property real t: 0
    spacing: 12
    Accessible.role: Accessible.Indicator
    Accessible.name: "正在加载任务"

    SequentialAnimation {
        running: skeleton.visible
        loops: Animation.Infinite
        NumberAnimation { target: skeleton; property: "t"; from: 0; to: 1; duration: 1100 }
        NumberAnimation { target: skeleton; property: "t"; from: 1; to: 0; duration: 1100 }
    }

    Repeater {
        model: skeleton.count
        delegate: PaperCard {
            width: skeleton.width
            implicitHeight: 87
            padding: 0
            Item {
                id: holder
                width: skeleton.width
                height: 87
                readonly property color block: Qt.alpha(Tokens.palette.fill, 0.55 + 0.45 * skeleton.t)
                RoundRect { x: 14; y: 16; width: 48; height: 41; radius: 6; color: holder.block }
                Column {
                    x: 76
                    y: 16
                    width: parent.width - 92
                    spacing: 0
                    RoundRect { width: parent.width * 0.62; height: 17; radius: 6; color: holder.block }
                    Item { width: 1; height: 8 }
                    RoundRect { width: parent.width; height: 12; radius: 6; color: holder.block }
                    Item { width: 1; height: 14 }
                    RoundRect { width: parent.width * 0.8; height: 12; radius: 6; color: holder.block }
                }
            }
        }
    }
}
