import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A quick tile of the friends segment: a kit icon on a tinted circle, its
// label and, above 0, a count in the corner.
Pressable {
    id: tile
    property string icon: ""
    property string label: ""
    property color tone: Tokens.palette.accent
    property int count: 0
    signal activated()

    height: 88
    pressedScale: 0.95
    radius: 20
    onClicked: tile.activated()
    Accessible.name: tile.count > 0 ? tile.label + " " + tile.count : tile.label

    RoundRect {
        anchors.fill: parent
        radius: 20
        color: Tokens.palette.card
    }
    Column {
        anchors.centerIn: parent
        spacing: 7
        RoundRect {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 38
            height: 38
            radius: 19
            color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, Tokens.isDark ? 0.22 : 0.12)
            KitIcon {
                anchors.centerIn: parent
                width: 19
                height: 19
                name: tile.icon
                color: tile.tone
                Accessible.ignored: true
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.label
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
    }
    UnreadSeal {
        visible: tile.count > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        count: tile.count
        size: 20
    }
}
