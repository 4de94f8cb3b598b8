import QtQuick
import Orvane.Design
import Orvane.Widgets

// The face of a card without a picture: a diagonal wash from the surface
// colour to the accent, the monogram in a disc and an excerpt.
Item {
    id: face
    property string monogram: "?"
    property string excerpt: ""

    clip: true

    // The wash runs from the top-left corner to the bottom-right one: a
    // vertical gradient on a square turned by 45 degrees.
    Rectangle {
        readonly property real side: face.width + face.height
        width: side
        height: side
        anchors.centerIn: parent
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0.15; color: Tokens.palette.elevated }
            GradientStop { position: 0.85; color: Qt.alpha(Tokens.palette.accent, Tokens.isDark ? 0.18 : 0.08) }
        }
    }
    Column {
        x: 14
        y: 18
        width: face.width - 28
        height: face.height - 18 - 62
        spacing: 12
        RoundRect {
            width: 44
            height: 44
            radius: 22
            color: Qt.alpha(Tokens.palette.accent, 0.14)
            KitText {
                anchors.centerIn: parent
                text: face.monogram
                textFormat: Text.PlainText
                color: Tokens.palette.accent
                font: Tokens.titleFont(20, 700)
                Accessible.ignored: true
            }
        }
        KitText {
            visible: face.excerpt !== ""
            width: parent.width
            height: Math.max(0, parent.height - 44 - 12)
            text: face.excerpt
            textFormat: Text.PlainText
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(12, 400)
            lineHeight: 1.5
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
