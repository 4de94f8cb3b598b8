import QtQuick
import Orvane.Widgets

// A ChatSwitch that can be tapped: enabled exactly when `changed` is a
// function, which then receives the negated value. It never changes its own
// value; the caller passes the new one back.
Pressable {
    id: root
    property bool value: false
    // function (newValue), or null for a dimmed switch that ignores taps.
    property var changed: null
    readonly property bool canChange: typeof root.changed === "function"

    implicitWidth: 38
    implicitHeight: 22
    shape: "stadium"
    pressedScale: 0.96
    label: root.value ? "已开启" : "已关闭"
    action: root.canChange ? function () { root.changed(!root.value) } : null
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.value

    ChatSwitch {
        objectName: "discoverable-switch-track"
        value: root.value
        enabled: root.canChange
    }
}
