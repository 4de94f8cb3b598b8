pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets
import Orvane.Design

// A row's entrance, played once when the row is made with animate or grow:
// it fades in over 260 ms; with animate it slides in from (startX, startY)
// and grows from 94 % about its bottom corner (overshooting a little); with
// grow its height opens from the bottom. Without decorative motion the row
// is at rest at once.
Item {
    id: root
    property bool animate: false
    property bool grow: false
    property real startX: 0
    property real startY: 16
    // Scaled about the bottom-right corner (own rows), else the bottom-left.
    property bool anchorRight: false
    default property alias content: holder.data

    // 0 → 1: linear (opacity), overshooting (slide and scale), ease-out (height).
    property real fade: 1
    property real travel: 1
    property real reveal: 1
    readonly property real contentHeight: holder.childrenRect.height

    implicitWidth: holder.childrenRect.width
    implicitHeight: root.grow ? root.contentHeight * Math.max(0, Math.min(1, root.reveal)) : root.contentHeight
    clip: root.grow && root.reveal < 1

    // The animation is made only for a row that plays it, and kept until the
    // row goes (a row stops being new while it may still be playing).
    property bool playing: false
    // Plays the entrance when the row asks for one.
    function start(): void {
        if ((root.animate || root.grow) && AmbientMotion.accents) {
            root.fade = 0
            root.travel = root.animate ? 0 : 1
            root.reveal = root.grow ? 0 : 1
            root.playing = true
        }
    }
    Component.onCompleted: root.start()
    // A list that reuses its rows ends a row's entrance where it would have
    // ended when the row leaves, and plays it again, when the row's next
    // message asks for one, as it came back.
    function settle(): void {
        root.playing = false
        root.fade = 1
        root.travel = 1
        root.reveal = 1
    }
    function replay(): void {
        root.settle()
        root.start()
    }
    MadeWhen {
        when: root.playing
        Item {
            Connections {
                target: AmbientMotion
                function onMotionChanged() {
                    if (!AmbientMotion.accents && entrance.running) {
                        entrance.stop()
                        root.fade = 1
                        root.travel = 1
                        root.reveal = 1
                    }
                }
            }
            ParallelAnimation {
                id: entrance
                running: true
                NumberAnimation { target: root; property: "fade"; to: 1; duration: 260 }
                NumberAnimation {
                    target: root
                    property: "travel"
                    to: 1
                    duration: 260
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.9, 0.25, 1.1, 1, 1]
                }
                NumberAnimation { target: root; property: "reveal"; to: 1; duration: 260; easing.type: Easing.OutCubic }
            }
        }
    }

    Item {
        id: holder
        objectName: "row-entrance-content"
        width: root.width
        height: root.contentHeight
        // Revealed from the bottom while growing.
        y: root.implicitHeight - root.contentHeight
        opacity: root.fade
        transform: [
            Scale {
                origin.x: root.anchorRight ? holder.width : 0
                origin.y: holder.height
                xScale: root.animate ? 0.94 + 0.06 * root.travel : 1
                yScale: root.animate ? 0.94 + 0.06 * root.travel : 1
            },
            Translate {
                x: root.animate ? root.startX * (1 - root.travel) : 0
                y: root.animate ? root.startY * (1 - root.travel) : 0
            }
        ]
    }
}
