import QtQuick
import Orvane.Design

// A number that counts to its new value; every digit has the same width.
Text {
    id: number
    property int value: 0
    property real shown: value
    property bool started: false
    readonly property int rounded: Math.round(number.shown)
    text: number.rounded
    textFormat: Text.PlainText
    color: Tokens.palette.textPrimary
    Behavior on shown {
        enabled: number.started
        NumberAnimation { duration: 560; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.16, 1.0, 0.3, 1.0, 1, 1] }
    }
    Component.onCompleted: number.started = true
}
