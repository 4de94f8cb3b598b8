import QtQuick
import Orvane.Design
import Orvane.Widgets

// One tile of the overview card: a dot (or an icon), the label, the count.
Pressable {
    id: tile
    property string tileLabel: ""
    property int tileCount: 0
    property color tone: Tokens.palette.accent
    property string hint: ""
    property string leadingIcon: ""
    property bool chevron: false
    signal tapped()

    shape: "rounded"
    radius: 12
    pressedScale: 0.95
    // Whether a tap does something (tapped); otherwise the tile only shows.
    tappable: false
    onClicked: tile.tapped()
    label: tile.tileLabel + " " + tile.tileCount + "，" + tile.hint
    Accessible.role: tile.interactive ? Accessible.Button : Accessible.StaticText
    implicitHeight: 62

    RoundRect {
        width: tile.width
        height: tile.height
        radius: 12
        color: Tokens.palette.fill
        border.width: 1
        border.color: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.alpha(Tokens.palette.divider, 0.65)
        Row {
            x: 12
            y: 10
            width: parent.width - 22
            spacing: 6
            RoundRect {
                visible: tile.leadingIcon === ""
                width: 6
                height: 6
                radius: 3
                color: tile.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            KitIcon {
                visible: tile.leadingIcon !== ""
                name: tile.leadingIcon
                color: tile.tone
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - 12 - (arrow.visible ? 20 : 0)
                text: tile.tileLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.palette.textSecondary
            }
            KitIcon {
                id: arrow
                visible: tile.chevron && tile.interactive
                name: "chevron-right"
                color: Tokens.palette.textTertiary
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        PlazaRollingNumber {
            x: 12
            y: 30
            value: tile.tileCount
            font.pixelSize: 20
            font.weight: Font.Bold
        }
    }
}
