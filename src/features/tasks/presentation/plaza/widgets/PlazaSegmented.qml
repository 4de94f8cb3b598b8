import QtQuick
import Orvane.Design

// The switch between 我的任务 and 全部任务.
RoundRect {
    id: track
    // "mine" or "all"
    property string view: "mine"
    signal picked(string view)

    readonly property int index: track.view === "all" ? 1 : 0
    readonly property real segmentWidth: (track.width - 6) / 2

    implicitWidth: 320
    implicitHeight: 40
    radius: 12
    color: Tokens.palette.fill

    RoundRect {
        x: 3 + track.index * track.segmentWidth
        y: 3
        width: track.segmentWidth
        height: 34
        radius: 9
        color: Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card
        Behavior on x { NumberAnimation { duration: 280; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] } }
    }
    Row {
        x: 3
        y: 3
        PlazaSegmentHalf {
            wire: "mine"
            label: "我的任务"
            selected: track.index === 0
            width: track.segmentWidth
            onPicked: function (wire) { track.picked(wire) }
        }
        PlazaSegmentHalf {
            wire: "all"
            label: "全部任务"
            selected: track.index === 1
            width: track.segmentWidth
            onPicked: function (wire) { track.picked(wire) }
        }
    }
}
