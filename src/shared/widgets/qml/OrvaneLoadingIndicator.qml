import QtQuick
import Orvane.Design
import Orvane.Widgets

// The spinning ring with its label under it. The ring turns one full turn
// per 1100 ms for as long as the indicator exists.
Column {
    id: indicator
    property string label: ""
    property real size: 56
    spacing: 16
    Accessible.role: Accessible.ProgressBar
    Accessible.name: indicator.label.length > 0 ? indicator.label : "加载中"

    KitArc {
        id: ring
        width: indicator.size
        height: indicator.size
        anchors.horizontalCenter: parent.horizontalCenter
        inset: 2
        trackColor: Tokens.palette.divider
        trackWidth: 2
        arcColor: Tokens.palette.accent
        arcWidth: 2.6
        startAngle: -1.5707963267948966 // the top
        sweep: 1.9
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
