import QtQuick
import Orvane.Design
import Orvane.Widgets

// One section of the appearance page: a heading row (title on the left, an
// optional hint on the right) over a rounded card, entering in the page's
// staggered cascade.
SpringCascade {
    id: root
    property string title: ""
    property string hint: ""
    property real padding: 14
    default property alias content: card.content

    step: 45
    rise: 14
    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8
        Item {
            visible: root.title.length > 0
            width: parent.width
            height: titleText.implicitHeight
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
            KitText {
                id: titleText
                width: parent.width - hintText.width - 8
                text: root.title
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(15, 700)
            }
            KitText {
                id: hintText
                anchors.right: parent.right
                anchors.baseline: titleText.baseline
                width: Math.min(implicitWidth, parent.width / 2)
                horizontalAlignment: Text.AlignRight
                text: root.hint
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 500)
            }
        }
        VurireSurface {
            id: card
            width: parent.width
            height: card.implicitHeight
            radius: 18
            padding: root.padding
        }
    }
}
