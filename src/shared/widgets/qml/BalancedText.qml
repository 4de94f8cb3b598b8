import QtQuick
import Orvane.Widgets

// Centred text from anywhere, wrapped into lines of about one length so that
// no glyph stands alone on the last line. The caller places it (usually
// anchors.horizontalCenter) and gives the widest it may be.
Text {
    id: root

    property real maxWidth: 0

    width: KitRules.balancedTextWidth(metrics.advanceWidth, maxWidth, font.pixelSize)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextMetrics {
        id: metrics
        font: root.font
        text: root.text
    }
}
