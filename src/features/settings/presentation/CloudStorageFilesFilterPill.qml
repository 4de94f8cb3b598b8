import QtQuick
import Orvane.Design
import Orvane.Widgets

// A filter or sort pill: tinted with the accent when selected (label in the
// accent), on the surface with the secondary text otherwise.
Pressable {
    id: pill
    property string text: ""
    property bool selected: false

    readonly property color accent: Tokens.palette.accent
    shape: "stadium"
    label: pill.text
    implicitWidth: caption.implicitWidth + 28
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: pill.selected

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: pill.selected ? Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, Tokens.isDark ? 0.28 : 0.12)
                             : Tokens.palette.fill
        border.width: pill.activeFocus ? 1 : 0
        border.color: pill.accent
        Behavior on color {
            ColorAnimation { duration: 160 }
        }
    }
    KitText {
        id: caption
        anchors.centerIn: parent
        text: pill.text
        color: pill.selected ? pill.accent : Tokens.palette.textSecondary
        font: Tokens.labelFont(13, pill.selected ? 600 : 500)
        Behavior on color {
            ColorAnimation { duration: 160 }
        }
    }
}
