import QtQuick
import Orvane.Design
import Orvane.Widgets

// A circular icon button: the icon at 38 % without an action.
Pressable {
    id: root
    property string icon: ""
    property color iconColor: Tokens.palette.textPrimary
    property real size: 38
    property real iconSize: size * 0.5
    property bool haptic: true
    property var pressAction: null

    width: size
    height: size
    shape: "circle"
    pressedScale: 0.9
    Accessible.name: root.label
    Accessible.ignored: false
    action: typeof pressAction === "function" ? function () {
        if (root.haptic)
            KitRules.haptic("selection")
        root.pressAction()
    } : null

    KitIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: root.iconColor
        opacity: typeof root.pressAction === "function" ? 1 : 0.38
    }
    OrvaneToolTip {
        target: root
        text: root.label
    }
}
