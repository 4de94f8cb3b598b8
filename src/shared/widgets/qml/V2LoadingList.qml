import QtQuick
import Orvane.Design
import Orvane.Widgets

// Skeleton cards shown while a list loads for the first time. It never
// scrolls by itself; with shrinkWrap it is as tall as its cards.
Column {
    id: list
    property int itemCount: 3
    property real minCardHeight: 96
    property bool shrinkWrap: true

    spacing: 12
    Accessible.role: Accessible.List
    Accessible.name: "加载中"

    Repeater {
        id: cards
        model: list.itemCount
        onItemAdded: (index, item) => item.minHeight = Qt.binding(() => list.minCardHeight)
        PaperCard {
            id: skeleton
            required property int index
            width: parent ? parent.width : 0
            height: Math.max(minHeight, implicitHeight)
            property real minHeight: 0
            padding: 16
            Column {
                spacing: 0
                RoundRect { width: 150; height: 16; radius: 6; color: Tokens.palette.fill }
                Item { width: 1; height: 10 }
                RoundRect { width: skeleton.width - 32; height: 11; radius: 6; color: Tokens.palette.fill }
                Item { width: 1; height: 6 }
                RoundRect { width: Math.min(220, skeleton.width - 32); height: 11; radius: 6; color: Tokens.palette.fill }
            }
        }
    }
}
