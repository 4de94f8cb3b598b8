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
        model: list.itemCount
        StandInPaperCard {
            required property int index
            width: list.width
            height: Math.max(list.minCardHeight, implicitHeight)
            insets: 16
            Column {
                spacing: 0
                Rectangle { width: 150; height: 16; radius: 6; color: Tokens.palette.fill }
                Item { width: 1; height: 10 }
                Rectangle { width: list.width - 32; height: 11; radius: 6; color: Tokens.palette.fill }
                Item { width: 1; height: 6 }
                Rectangle { width: Math.min(220, list.width - 32); height: 11; radius: 6; color: Tokens.palette.fill }
            }
        }
    }
}
