pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// An inset rounded group of rows, with an optional header and footer. Rows are
// its children; a divider 52 px in from the left separates two rows.
Column {
    id: root
    property string header: ""
    property string footer: ""
    default property alias rows: group.data

    width: parent ? parent.width : implicitWidth
    spacing: 0

    KitText {
        visible: root.header !== ""
        text: root.header
        x: 16
        width: root.width - 32
        topPadding: 18
        bottomPadding: 8
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(13, 500)
        Accessible.role: Accessible.Heading
        Accessible.name: root.header
    }
    Item {
        width: root.width
        height: group.implicitHeight
        CardShadowBox {
            anchors.fill: parent
            radius: 22
        }
        ContinuousRect {
            id: surface
            anchors.fill: parent
            radius: 22
            color: Tokens.palette.card
            clip: true
            Column {
                id: group
                width: parent.width
                // The tops of the rows that show after the first (a Repeater
                // among them is not a row).
                readonly property int dividerCount: KitRules.groupDividerCount(group, group.implicitHeight)
            }
            // A count, not the list: a list of one number would be taken as a
            // count by the Repeater and draw a divider on every pixel of that height.
            Repeater {
                model: group.dividerCount
                Rectangle {
                    id: divider
                    required property int index
                    objectName: "grouped-section-divider"
                    x: 52
                    y: KitRules.groupDividerOffset(group, group.implicitHeight, divider.index) - 0.5
                    // By id: a divider that outlives its section for a turn
                    // (a view deletes delegates later) reads no parent.
                    width: surface.width - 52
                    height: 1
                    color: Tokens.palette.divider
                }
            }
        }
    }
    KitText {
        visible: root.footer !== ""
        text: root.footer
        x: 16
        width: root.width - 32
        topPadding: 8
        wrapMode: Text.Wrap
        maximumLineCount: 6
        lineHeight: 1.45
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12, 400)
    }
}
