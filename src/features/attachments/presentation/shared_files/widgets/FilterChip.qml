import QtQuick
import Orvane.Design
import Orvane.Widgets

// One stadium-shaped filter chip of the shared-files page.
Pressable {
    id: root
    property string key: ""
    property string label: ""
    property bool selected: false
    signal picked()

    objectName: "orvane-files-filter-" + key
    shape: "stadium"
    implicitWidth: text.implicitWidth + 28
    implicitHeight: 34
    activeFocusOnTab: true
    Accessible.checkable: true
    Accessible.checked: selected
    onClicked: root.picked()

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: root.selected ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b,
                                       Tokens.isDark ? 0.28 : 0.12)
                             : Tokens.palette.fill
        border.width: root.selected ? 1 : 0
        border.color: Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.6)
        Behavior on color {
            ColorAnimation {
                duration: 160
            }
        }
        KitText {
            id: text
            anchors.centerIn: parent
            text: root.label
            color: root.selected ? Tokens.palette.accent : Tokens.palette.textSecondary
            font.pixelSize: 14
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            Accessible.ignored: true
        }
    }
}
