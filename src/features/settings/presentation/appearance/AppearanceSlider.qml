import QtQuick
import Orvane.Design
import Orvane.Widgets

// A labelled slider: the label and the value text over a track in `steps`
// steps from `from` to `to`. While the knob is dragged it reports `moved`
// with each new step; `released` follows once when the drag ends. A key
// press is a whole drag of one step.
Item {
    id: root
    property string label: ""
    property real value: 0
    property real from: 0
    property real to: 1
    property int steps: 10
    property string valueText: ""

    signal moved(real value)
    signal released()

    readonly property real shown: Math.max(root.from, Math.min(root.to, root.value))
    readonly property real fraction: root.to > root.from ? (root.shown - root.from) / (root.to - root.from) : 0
    readonly property real stepSize: (root.to - root.from) / Math.max(1, root.steps)

    implicitHeight: 56
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: root.label + " " + root.valueText
    Keys.onLeftPressed: root.nudge(-1)
    Keys.onRightPressed: root.nudge(1)

    function valueAt(x: real): real {
        const f = Math.max(0, Math.min(1, (x - knob.width / 2) / Math.max(1, track.width - knob.width)))
        const v = root.from + Math.round(f * root.steps) * root.stepSize
        return Math.max(root.from, Math.min(root.to, v))
    }
    function nudge(direction: int) {
        const v = Math.max(root.from, Math.min(root.to, root.shown + direction * root.stepSize))
        if (v === root.shown)
            return
        root.moved(v)
        root.released()
    }

    KitText {
        id: labelText
        text: root.label
        color: Tokens.palette.textPrimary
        font: Tokens.labelFont(14, 600)
    }
    KitText {
        anchors.right: parent.right
        anchors.baseline: labelText.baseline
        text: root.valueText
        color: Tokens.palette.textSecondary
        font: Tokens.numberFont(13, 600)
    }
    Item {
        id: track
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 28
        RoundRect {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 4
            radius: 2
            color: Tokens.palette.fill
        }
        RoundRect {
            anchors.verticalCenter: parent.verticalCenter
            width: knob.x + knob.width / 2
            height: 4
            radius: 2
            color: Tokens.palette.accent
        }
        RoundRect {
            id: knob
            anchors.verticalCenter: parent.verticalCenter
            x: (track.width - knob.width) * root.fraction
            width: 22
            height: 22
            radius: 11
            color: "white"
            border.width: root.activeFocus ? 2 : 1
            border.color: root.activeFocus ? Tokens.palette.accent : Qt.rgba(0, 0, 0, 0.12)
        }
        MouseArea {
            id: drag
            objectName: root.objectName.length > 0 ? root.objectName + "-area" : ""
            anchors.fill: parent
            preventStealing: true
            property bool dragging: false
            onPressed: (mouse) => {
                drag.dragging = true
                root.forceActiveFocus()
                const v = root.valueAt(mouse.x)
                if (v !== root.shown)
                    root.moved(v)
            }
            onPositionChanged: (mouse) => {
                if (!drag.dragging)
                    return
                const v = root.valueAt(mouse.x)
                if (v !== root.shown)
                    root.moved(v)
            }
            onReleased: {
                if (!drag.dragging)
                    return
                drag.dragging = false
                root.released()
            }
            onCanceled: {
                if (!drag.dragging)
                    return
                drag.dragging = false
                root.released()
            }
        }
    }
}
