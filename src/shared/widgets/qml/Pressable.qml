import QtQuick
import Orvane.Design
import Orvane.Widgets

// The kit's one tappable wrapper: a slight shrink while pressed with a springy
// release, a 1 px hover lift, Enter/Space activation and a focus ring. Taps
// go through the tap filter: only on the top route, and not within 220 ms of
// the previous accepted tap. An accepted tap, Enter, Return or Space (or the
// accessible press) emits clicked(); a held press emits pressAndHold() when
// `holdable`. Disabled (`enabled: false`) it emits nothing; not `tappable`, it
// shows its content alone (its children keep their own taps).
Item {
    id: root

    signal clicked()
    signal pressAndHold()

    // Whether it takes taps at all: a card or a row that only shows its
    // content is not.
    property bool tappable: true
    // Whether a held press emits pressAndHold() instead of a click.
    property bool holdable: false
    // The haptic an accepted tap plays first ("" for none).
    property string tapHaptic: ""
    property real pressedScale: 0.99
    // "" (no tint), "rect", "rounded", "stadium" or "circle"
    property string shape: ""
    property real radius: 0
    property string label: ""
    default property alias content: holder.data

    readonly property bool interactive: enabled && (tappable || holdable)
    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed
    property real pressValue: 0

    function activate() {
        if (!root.enabled || !root.tappable)
            return
        if (filter.accept()) {
            if (root.tapHaptic !== "")
                KitRules.haptic(root.tapHaptic)
            root.clicked()
        }
    }

    // The content's first item gives the implicit size.
    readonly property Item leadContent: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: leadSize.implicitWidth
    implicitHeight: leadSize.implicitHeight
    ItemImplicitSize {
        id: leadSize
        item: root.leadContent
    }
    activeFocusOnTab: interactive
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.focusable: interactive
    // What is not shown leaves the accessibility tree.
    Accessible.ignored: !root.visible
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

    // The content shrinks about its centre while pressed and lifts by a pixel
    // under the pointer: the holder's own scale and place, not transform objects
    // that every pressable of a long list would carry.
    Item {
        id: holder
        y: root.interactive && mouse.containsMouse ? -1 : 0
        width: root.width
        height: root.height
        scale: 1 + (root.pressedScale - 1) * root.pressValue
    }

    RoundRect {
        anchors.fill: parent
        visible: root.shape !== "" && root.pressValue > 0.001
        radius: root.shapeRadius
        color: Tokens.palette.accent
        opacity: 0.08 * Math.max(0, Math.min(1, root.pressValue))
        scale: 1 + (root.pressedScale - 1) * root.pressValue
    }

    RoundRect {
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
            if (root.holdable)
                root.pressAndHold()
            else
                mouseEvent.accepted = false
        }
    }
}
