import QtQuick

// A soft round glow: the tint at `alpha` in the centre, `middleShare` of it at
// `middle` of the radius, nothing at the rim.
Item {
    id: root
    property color tint: "white"
    property real alpha: 0.1
    property real middle: 0.45
    property real middleShare: 0.36

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2
            const g = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, r)
            g.addColorStop(0, Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.alpha))
            g.addColorStop(root.middle, Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.alpha * root.middleShare))
            g.addColorStop(1, Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0))
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }
    onAlphaChanged: canvas.requestPaint()
    onTintChanged: canvas.requestPaint()
}
