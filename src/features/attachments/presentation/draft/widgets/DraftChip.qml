import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// A chip of the draft field: a glyph and a label; muted while disabled.
Pressable {
    id: chip
    property string glyph: ""
    property string text: ""
    property bool chipEnabled: true

    readonly property color shown: chipEnabled ? Tokens.palette.accent : Tokens.palette.textTertiary

    label: text
    shape: "stadium"
    pressedScale: 0.95
    height: 32
    implicitHeight: 32
    implicitWidth: row.implicitWidth + 22
    width: implicitWidth
    tappable: chip.chipEnabled
    Accessible.role: Accessible.Button

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(chip.shown.r, chip.shown.g, chip.shown.b, 0.10)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            AttachmentGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                size: 16
                name: chip.glyph
                color: chip.shown
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: chip.shown
                font: Tokens.labelFont(13, 600)
            }
        }
    }
}
