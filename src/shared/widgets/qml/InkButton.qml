import QtQuick
import Orvane.Design
import Orvane.Widgets

// The filled main button: a stadium in `inverse` (or the fill colour), a
// spinner while busy (when it emits nothing), 40 % opacity when disabled.
Pressable {
    id: root
    property string text: ""
    property string icon: ""
    property bool expand: false
    property bool busy: false
    property color fillColor: "transparent"
    property real buttonHeight: 48

    readonly property bool hasFill: fillColor.a > 0
    readonly property bool isEnabled: enabled && !busy
    readonly property color contentColor: hasFill ? "white" : Tokens.palette.onInverse

    label: text
    shape: "stadium"
    pressedScale: 0.97
    implicitHeight: buttonHeight
    implicitWidth: row.implicitWidth + 40
    height: buttonHeight
    width: expand && parent ? parent.width : implicitWidth
    tappable: !busy
    tapHaptic: "light"
    opacity: enabled || busy ? 1 : 0.4
    Behavior on opacity {
        NumberAnimation {
            duration: 160
        }
    }

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: root.hasFill ? root.fillColor : Tokens.palette.inverse
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            KitSpinner {
                visible: root.busy
                width: 16
                height: 16
                color: root.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            KitIcon {
                visible: !root.busy && root.icon !== ""
                name: root.icon
                size: 18
                color: root.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                text: root.text
                color: root.contentColor
                font: Tokens.labelFont(15, 600)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
