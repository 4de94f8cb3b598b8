pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A horizontal slider from `from` to `to` showing `value`: a track, its
// active part in `activeColor` and a round knob. Dragging or tapping the
// track, and the arrow keys (by `keyStep`), emit moved(value); the owner
// keeps the value.
Item {
    id: slider
    property real from: 0
    property real to: 1
    property real value: 0
    property real keyStep: 1
    property color activeColor: Tokens.palette.accent
    property string accessibleName: ""
    signal moved(real value)

    readonly property real fraction: slider.to > slider.from
                                     ? Math.max(0, Math.min(1, (slider.value - slider.from) / (slider.to - slider.from))) : 0
    implicitHeight: 32
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: slider.accessibleName

    function valueAt(x: real): real {
        const usable = Math.max(1, slider.width - 20)
        const f = Math.max(0, Math.min(1, (x - 10) / usable))
        return slider.from + f * (slider.to - slider.from)
    }
    function step(delta: real) {
        slider.moved(Math.max(slider.from, Math.min(slider.to, slider.value + delta)))
    }
    Keys.onLeftPressed: slider.step(-slider.keyStep)
    Keys.onRightPressed: slider.step(slider.keyStep)
    Keys.onDownPressed: slider.step(-slider.keyStep)
    Keys.onUpPressed: slider.step(slider.keyStep)

    RoundRect {
        id: track
        x: 10
        width: slider.width - 20
        height: 6
        radius: 3
        anchors.verticalCenter: parent.verticalCenter
        color: Tokens.palette.fill
        RoundRect {
            width: track.width * slider.fraction
            height: parent.height
            radius: 3
            color: slider.activeColor
        }
    }
    RoundRect {
        x: 10 + track.width * slider.fraction - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 10
        color: "white"
        border.width: slider.activeFocus ? 2 : 1
        border.color: slider.activeFocus ? Tokens.palette.accent : Qt.rgba(0, 0, 0, 0.18)
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        onPressed: (mouse) => {
            slider.forceActiveFocus(Qt.MouseFocusReason)
            slider.moved(slider.valueAt(mouse.x))
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                slider.moved(slider.valueAt(mouse.x))
        }
    }
}
