pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// A rounded pill with an icon and a label; selected, it is tinted and
// outlined in the accent colour.
Pressable {
    id: chip
    required property string icon
    required property string text
    property bool selected: false
    // An icon of the attachments' glyphs (the photo stack) instead of the kit's.
    property string glyph: ""
    // A box instead of an icon, ticked while `selected`.
    property bool checkbox: false

    readonly property color tone: chip.selected ? Tokens.palette.accent : Tokens.palette.textPrimary
    label: chip.text
    shape: "stadium"
    pressedScale: 0.96
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 28
    width: implicitWidth
    height: implicitHeight
    Accessible.checkable: true
    Accessible.checked: chip.selected

    RoundRect {
        width: chip.width
        height: chip.height
        radius: height / 2
        color: chip.selected ? Qt.alpha(Tokens.palette.accent, 0.14) : Tokens.palette.card
        border.width: 1
        border.color: chip.selected ? Tokens.palette.accent : Tokens.palette.divider
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            RoundRect {
                visible: chip.checkbox
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 3.5
                color: chip.selected ? chip.tone : "transparent"
                border.width: 1.5
                border.color: chip.tone
                KitIcon {
                    visible: chip.selected
                    anchors.centerIn: parent
                    name: "check"
                    size: 11
                    color: Tokens.palette.onAccent
                }
            }
            KitIcon {
                visible: chip.glyph === "" && !chip.checkbox
                anchors.verticalCenter: parent.verticalCenter
                name: chip.icon
                size: 16
                color: chip.tone
            }
            AttachmentGlyph {
                visible: chip.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: chip.glyph
                size: 16
                width: 16
                height: 16
                color: chip.tone
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                color: chip.tone
                font: Tokens.labelFont(13.5, 600)
            }
        }
    }
}
