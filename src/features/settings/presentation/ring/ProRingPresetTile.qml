import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// One aura ring look: its turning ring around a small disc (a check when
// chosen) and its name; the chosen tile is outlined and tinted in the accent.
Pressable {
    id: tile
    property proRingPresetRow preset

    readonly property bool selected: tile.preset.selected
    objectName: tile.preset.key
    label: tile.preset.name
    Accessible.name: tile.preset.name + (tile.selected ? "，已选择" : "")
    shape: "rounded"
    radius: 16
    pressedScale: 0.99
    tapHaptic: ""

    RoundRect {
        width: tile.width
        height: tile.height
        radius: 16
        color: tile.selected ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b,
                                       Tokens.isDark ? 0.18 : 0.08)
                             : Tokens.palette.card
        border.width: tile.selected ? 1.5 : 1
        border.color: tile.selected ? Tokens.palette.accent : Tokens.palette.divider
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }

        Column {
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 8
            ProAuraRing {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 38
                width: 38
                height: 38
                preset: tile.preset.presetId
                RoundRect {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    radius: 12
                    color: Tokens.palette.card
                    KitIcon {
                        anchors.centerIn: parent
                        visible: tile.selected
                        name: "check"
                        size: 14
                        color: Tokens.palette.accent
                    }
                }
            }
            KitText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.preset.name
                elide: Text.ElideRight
                maximumLineCount: 1
                color: tile.selected ? Tokens.palette.accent : Tokens.palette.textPrimary
                font: Tokens.labelFont(13, tile.selected ? 600 : 500)
            }
        }
    }
}
