import QtQuick
import Orvane.Design

// The spinning ring with its label under it. The ring turns one full turn
// per 1100 ms for as long as the indicator exists.
Column {
    id: indicator
    property string label: ""
    property real size: 56
    spacing: 16
    Accessible.role: Accessible.ProgressBar
    Accessible.name: indicator.label.length > 0 ? indicator.label : "加载中"

    Canvas {
        id: ring
        width: indicator.size
        height: indicator.size
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property color track: Tokens.palette.divider
        readonly property color arc: Tokens.palette.accent
        onTrackChanged: requestPaint()
        onArcChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - 2
            ctx.lineWidth = 2
            ctx.strokeStyle = ring.track
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, Math.PI * 2)
            ctx.stroke()
            ctx.lineWidth = 2.6
            ctx.lineCap = "round"
            ctx.strokeStyle = ring.arc
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 1.9)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: indicator.label.length > 0
        text: indicator.label
        textFormat: Text.PlainText
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12.5, 400)
    }
}
