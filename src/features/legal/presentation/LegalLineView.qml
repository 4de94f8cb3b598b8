import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Legal

// One line of a legal document: a gap of 8, a heading (18, bold, 18 above and
// 6 below), a sub-heading (15, semi-bold, 10 above and 4 below), a list item
// (an accent dot of 5) or a paragraph (14.5, line height 1.7, selectable).
Item {
    id: root
    property int kind: LegalDocumentController.Paragraph
    property string text: ""
    property string html: ""

    readonly property bool isGap: root.kind === LegalDocumentController.Gap
    readonly property bool isHeading: root.kind === LegalDocumentController.Heading
    readonly property bool isSubheading: root.kind === LegalDocumentController.Subheading
    readonly property bool isItem: root.kind === LegalDocumentController.Item
    readonly property real above: root.isHeading ? 18 : (root.isSubheading ? 10 : 0)
    readonly property real below: root.isHeading ? 6 : (root.isSubheading ? 4 : 0)

    implicitHeight: root.isGap ? 8 : root.above + Math.max(heading.visible ? heading.implicitHeight : 0,
                                                           body.visible ? body.implicitHeight : 0) + root.below
    height: implicitHeight

    KitText {
        id: heading
        y: root.above
        visible: root.isHeading || root.isSubheading
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 40
        text: root.text
        textFormat: Text.PlainText
        font: root.isHeading ? Tokens.titleFont(18, 700) : Tokens.titleFont(15, 600)
        color: Tokens.palette.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    RoundRect {
        visible: root.isItem
        x: 2
        y: body.y + (14.5 * 1.7 - 5) / 2 - 2
        width: 5
        height: 5
        radius: 2.5
        color: Tokens.palette.accent
    }

    TextEdit {
        id: body
        y: root.above
        x: root.isItem ? 15 : 0
        visible: !root.isGap && !heading.visible
        width: parent.width - x
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        // Our own constant text, escaped, in a block that sets the line height.
        textFormat: TextEdit.RichText
        text: root.html
        font: Tokens.labelFont(14.5, 400)
        color: Tokens.palette.textSecondary
        selectionColor: Tokens.palette.accentSoft
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
    }
}
