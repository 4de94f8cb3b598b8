import QtQuick
import Orvane.Widgets

// A ChatSwitch that can be tapped: a tap emits toggled() with the negated
// value; disabled, it is dimmed and ignores taps. It never changes its own
// value; the caller passes the new one back.
Pressable {
    id: root
    property bool value: false
    signal toggled(bool newValue)

    implicitWidth: 38
    implicitHeight: 22
    shape: "stadium"
    pressedScale: 0.96
    label: root.value ? "已开启" : "已关闭"
    onClicked: root.toggled(!root.value)
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.value

    ChatSwitch {
        objectName: "discoverable-switch-track"
        value: root.value
    }
}
