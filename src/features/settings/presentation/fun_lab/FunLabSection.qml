import QtQuick
import Orvane.Design
import Orvane.Widgets

// One section of the fun lab: an optional title over a rounded card with the
// card shadow and no inner padding, 18 px below it, entering in the page's
// staggered cascade.
SpringCascade {
    id: root
    property string title: ""
    default property alias content: rows.data

    step: 45
    rise: 14
    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + 18

    Column {
        id: column
        width: root.width
        KitText {
            visible: root.title !== ""
            x: 6
            width: parent.width - 12
            bottomPadding: 8
            text: root.title
            elide: Text.ElideRight
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }
        Item {
            width: parent.width
            height: rows.implicitHeight
            CardShadowBox {
                anchors.fill: parent
                radius: 20
                strength: Tokens.isDark ? 4 : 1.5
            }
            VurireSurface {
                anchors.fill: parent
                radius: 20
                clipContent: true
                Column {
                    id: rows
                    width: parent.width
                }
            }
        }
    }
}
