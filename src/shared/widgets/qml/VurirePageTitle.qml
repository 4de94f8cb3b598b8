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
                font: Tokens.v2.title(root.compact ? 26 : 32, color, 700).font
                Accessible.role: Accessible.Heading
                Accessible.name: root.title
            }
            KitText {
                id: countText
                visible: root.count > 0
                text: String(root.count)
                anchors.baseline: titleText.baseline
                color: Tokens.palette.textTertiary
                font: Tokens.v2.number(color, root.compact ? 18 : 20, 600).font
            }
        }
        KitText {
            visible: root.subtitle !== ""
            width: parent.width
            text: root.subtitle
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: Tokens.palette.textSecondary
            font: Tokens.v2.label(14, color, 400).font
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.bottom: column.bottom
        spacing: 8
    }
}
