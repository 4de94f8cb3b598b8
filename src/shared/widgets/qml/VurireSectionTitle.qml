import QtQuick
import Orvane.Design
import Orvane.Widgets

// The heading of a section inside a page.
Item {
    id: root
    property string title: ""
    property int count: -1
    property color dotColor: "transparent"
    default property alias trailing: trailingRow.data

    width: parent ? parent.width : 360
    implicitHeight: row.implicitHeight + 28

    Row {
        id: row
        x: 4
        y: 18
        spacing: 8
        RoundRect {
            visible: root.dotColor.a > 0
            width: 8
            height: 8
            radius: 4
            color: root.dotColor
            anchors.verticalCenter: parent.verticalCenter
        }
        KitText {
            text: root.title
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(17, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
            Accessible.ignored: !root.visible
        }
        KitText {
            visible: root.count >= 0
            text: "" + root.count
            color: Tokens.palette.textTertiary
            font: Tokens.numberFont(15, 500)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: row.verticalCenter
        spacing: 8
    }
}
