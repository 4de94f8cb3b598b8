import QtQuick
import Orvane.Design
import Orvane.Widgets

// The large heading at the top of a page, with a count and trailing views.
Item {
    id: root
    property string title: ""
    property string subtitle: ""
    property int count: 0
    property bool compact: false
    default property alias trailing: trailingRow.data

    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 10

    Column {
        id: column
        y: 6
        anchors.left: parent.left
        anchors.right: trailingRow.left
        anchors.rightMargin: trailingRow.children.length > 0 ? 8 : 0
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            KitText {
                id: titleText
                width: Math.min(implicitWidth, parent.width - (countText.visible ? countText.width + 8 : 0))
                text: root.title
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(root.compact ? 26 : 32, 700)
                Accessible.role: Accessible.Heading
                Accessible.name: root.title
            }
            KitText {
                id: countText
                visible: root.count > 0
                text: "" + root.count
                anchors.baseline: titleText.baseline
                color: Tokens.palette.textTertiary
                font: Tokens.numberFont(root.compact ? 18 : 20, 600)
            }
        }
        KitText {
            visible: root.subtitle !== ""
            width: parent.width
            text: root.subtitle
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(14, 400)
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.bottom: column.bottom
        spacing: 8
    }
}
