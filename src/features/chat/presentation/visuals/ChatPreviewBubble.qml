import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A sample chat bubble of the appearance preview: at most 230 wide, the
// style's radius on three corners and min(4, radius) toward the sender.
Item {
    id: bubble
    property string text: ""
    property bool own: false
    property real radius: 20
    property real fontSize: 15.5

    readonly property bool dark: Tokens.palette.isDark
    readonly property color accent: Tokens.palette.accent
    readonly property real innerWidth: Math.min(230 - 28, label.implicitWidth)

    implicitWidth: innerWidth + 28
    implicitHeight: label.height + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: bubble.text

    ChatBubbleShape {
        id: shape
        // Reaches past the bubble by the blur, for the shadow.
        x: -shape.shadowBlur
        y: -shape.shadowBlur
        width: bubble.width + 2 * shape.shadowBlur
        height: bubble.height + 2 * shape.shadowBlur
        radius: bubble.radius
        tailRadius: Math.min(4, bubble.radius)
        tailRight: bubble.own
        color: bubble.own ? Tokens.palette.accent : Tokens.palette.card
        shadowColor: bubble.own ? Qt.rgba(bubble.accent.r, bubble.accent.g, bubble.accent.b, bubble.dark ? 0.4 : 0.24)
                                : Qt.rgba(0, 0, 0, bubble.dark ? 0.18 : 0.05)
        shadowOffset: bubble.own ? 3 : 2
        shadowBlur: bubble.own ? 10 : 8
    }
    KitText {
        id: label
        x: 14
        y: 10
        width: bubble.innerWidth
        text: bubble.text
        color: bubble.own ? "white" : Tokens.palette.textPrimary
        font.pixelSize: bubble.fontSize
        font.weight: Font.Normal
        lineHeight: 1.42
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
}
