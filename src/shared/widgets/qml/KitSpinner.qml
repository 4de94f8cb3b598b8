import QtQuick
import Orvane.Design
import Orvane.Widgets

// A small turning arc; at rest (a still arc) when motion is reduced, and
// while `turning` is false (a page sets it when the spinner is out of view,
// so that nothing asks for frames there).
Item {
    id: root
    property color color: Tokens.palette.textPrimary
    property real stroke: 1.8
    property bool turning: true
    implicitWidth: 16
    implicitHeight: 16

    KitArc {
        id: canvas
        anchors.fill: parent
        inset: root.stroke
        arcColor: root.color
        arcWidth: root.stroke
        startAngle: 0
        sweep: 4.71238898038469 // three quarters of a turn
        RotationAnimation on rotation {
            running: AmbientMotion.enabled && root.visible && root.turning
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
