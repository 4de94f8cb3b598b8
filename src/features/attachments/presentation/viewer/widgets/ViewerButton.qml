import QtQuick
import Orvane.Design
import Orvane.Widgets

// A round translucent button of the viewer's top bar.
Pressable {
    id: root
    property string icon: ""
    property bool active: true
    signal tapped()

    width: 40
    height: 40
    shape: "circle"
    activeFocusOnTab: true
    opacity: active ? 1 : 0.5
    tappable: active
    onClicked: root.tapped()
    OrvaneToolTip {
        target: root
        text: root.label
    }

    RoundRect {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.14)
        border.width: root.activeFocus ? 2 : 0
        border.color: "white"
        KitIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            size: 20
            name: root.icon
            color: "white"
        }
    }
}
