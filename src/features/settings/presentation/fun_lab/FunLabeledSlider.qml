import QtQuick
import Orvane.Design
import Orvane.Widgets

// A labelled slider in one row: the label in a 60 px box, the track, and the
// value text in a 46 px box. While the thumb is dragged it reports `moved`
// with each new step; `released` follows once when the drag ends. A key
// press is a whole drag of one step.
Item {
    id: root
    property string label: ""
    property real value: 0
    property real from: 0
    property real to: 100
    property int steps: 20
    property string valueText: ""

    signal moved(real value)
    signal released()

    readonly property real shown: Math.max(root.from, Math.min(root.to, root.value))
    readonly property real fraction: root.to > root.from ? (root.shown - root.from) / (root.to - root.from) : 0
    readonly property real stepSize: (root.to - root.from) / Math.max(1, root.steps)

    implicitHeight: 40
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: root.label + " " + root.valueText
    Keys.onLeftPressed: root.nudge(-1)
    Keys.onRightPressed: root.nudge(1)
    Keys.onDownPressed: root.nudge(-1)
    Keys.onUpPressed: root.nudge(1)

    function valueAt(x: real): real {
        const f = Math.max(0, Math.min(1, (x - 8) / Math.max(1, track.width - 16)))
        const v = root.from + Math.round(f * root.steps) * root.stepSize
        return Math.max(root.from, Math.min(root.to, v))
    }
    function nudge(direction: int) {
        // From a stored value between two steps, a key goes to the next step.
        const base = direction > 0 ? Math.floor((root.shown - root.from) / root.stepSize + 1e-9)
                                   : Math.ceil((root.shown - root.from) / root.stepSize - 1e-9)
        const v = Math.max(root.from, Math.min(root.to, root.from + (base + direction) * root.stepSize))
        if (v === root.shown)
            return
        root.moved(v)
        root.released()
    }

    KitText {
        id: labelText
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        text: root.label
        elide: Text.ElideRight
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(13, 500)
    }
    KitText {
        id: valueLabel
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 46
        horizontalAlignment: Text.AlignRight
        text: root.valueText
        color: Tokens.palette.textPrimary
        font: Tokens.numberFont(12, 600)
    }
    Item {
        id: track
        anchors.left: labelText.right
        anchors.right: valueLabel.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        readonly property real thumbX: 8 + (track.width - 16) * root.fraction
        RoundRect {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, track.width - 16)
            height: 3
            radius: 1.5
            color: Tokens.palette.border
        }
        RoundRect {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, track.thumbX - 8)
            height: 3
            radius: 1.5
            color: Tokens.palette.accent
        }
        RoundRect {
            visible: drag.dragging
            x: track.thumbX - 16
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.12)
        }
        RoundRect {
            x: track.thumbX - 8
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: Tokens.palette.accent
        }
        // The keyboard focus: a ring around the thumb.
        RoundRect {
            visible: root.activeFocus && !drag.dragging
            x: track.thumbX - 11
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.width: 1.5
            border.color: Tokens.palette.accent
        }
        MouseArea {
            id: drag
            objectName: root.objectName.length > 0 ? root.objectName + "-area" : ""
            anchors.fill: parent
            preventStealing: true
            cursorShape: Qt.PointingHandCursor
            property bool dragging: false
            onPressed: (mouse) => {
                drag.dragging = true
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
