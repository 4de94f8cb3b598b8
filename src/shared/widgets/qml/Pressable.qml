import QtQuick
import Orvane.Design
import Orvane.Widgets

// The kit's one tappable wrapper: a slight shrink while pressed with a springy
// release, a 1 px hover lift, Enter/Space activation and a focus ring. Taps
// go through the tap filter: only on the top route, and not within 220 ms of
// the previous accepted tap. Without an action it shows its content alone.
Item {
    id: root

    property var action: null
    property var longPressAction: null
    property real pressedScale: 0.99
    // "" (no tint), "rect", "rounded", "stadium" or "circle"
    property string shape: ""
    property real radius: 0
    property string label: ""
    default property alias content: holder.data

    readonly property bool interactive: typeof action === "function" || typeof longPressAction === "function"
    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed
    property real pressValue: 0

    function activate() {
        if (typeof root.action !== "function")
            return
        if (filter.accept()) {
            var fn = root.action
            fn()
        }
    }

    // The content's first item gives the implicit size.
    readonly property Item leadContent: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: leadContent ? leadContent.implicitWidth : 0
    implicitHeight: leadContent ? leadContent.implicitHeight : 0
    activeFocusOnTab: interactive
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.focusable: interactive
    Accessible.onPressAction: root.activate()
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: root.activate()

    readonly property real shapeRadius: shape === "circle" || shape === "stadium" ? Math.min(width, height) / 2
                                       : (shape === "rounded" ? radius : 0)

    TapFilter {
        id: filter
        target: root
    }

    NumberAnimation {
        id: pressIn
        target: root
        property: "pressValue"
        to: 1
        duration: 80
        easing.type: Easing.OutCubic
    }
    // The release springs back; with reduced motion it eases out instead.
    NumberAnimation {
        id: springOut
        target: root
        property: "pressValue"
        to: 0
        duration: 260
        easing: SpringEasing.snap
    }
    NumberAnimation {
        id: easeOut
        target: root
        property: "pressValue"
        to: 0
        duration: 160
        easing.type: Easing.OutCubic
    }
    function release() {
        pressIn.stop()
        if (AmbientMotion.accents)
            springOut.start()
        else
            easeOut.start()
    }

    Item {
        id: holder
        anchors.fill: parent
        transform: [
            Scale {
                origin.x: holder.width / 2
                origin.y: holder.height / 2
                xScale: 1 + (root.pressedScale - 1) * root.pressValue
                yScale: 1 + (root.pressedScale - 1) * root.pressValue
            },
            Translate {
                y: root.interactive && mouse.containsMouse ? -1 : 0
            }
        ]
    }

    Rectangle {
        anchors.fill: parent
        visible: root.shape !== "" && root.pressValue > 0.001
        radius: root.shapeRadius
        color: Tokens.palette.accent
        opacity: 0.08 * Math.max(0, Math.min(1, root.pressValue))
        scale: 1 + (root.pressedScale - 1) * root.pressValue
    }

    Rectangle {
        anchors.fill: parent
        visible: root.activeFocus && root.interactive
        radius: root.shapeRadius
        color: "transparent"
        border.width: 1
        border.color: Tokens.palette.accent
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        // Below the content: a control inside the pressable (a row's own
        // button) takes its taps first.
        z: -1
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: {
            springOut.stop()
            easeOut.stop()
            pressIn.start()
        }
        onReleased: root.release()
        onCanceled: root.release()
        onClicked: root.activate()
        onPressAndHold: mouseEvent => {
            const fn = root.longPressAction
            if (typeof fn === "function")
                fn()
            else
                mouseEvent.accepted = false
        }
    }
}
