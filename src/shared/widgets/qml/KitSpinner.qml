import QtQuick
import Orvane.Design

// A small turning arc; at rest (a still arc) when motion is reduced.
Item {
    id: root
    property color color: Tokens.palette.textPrimary
    property real stroke: 1.8
    implicitWidth: 16
    implicitHeight: 16

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = root.stroke
            ctx.strokeStyle = root.color
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2 - root.stroke, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            running: AmbientMotion.enabled && root.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
    onColorChanged: canvas.requestPaint()
}
