import QtQuick
import Orvane.Design
import Orvane.Widgets
import OrvaneTest

// Every ornament, the brand mark and the aura rings on a page backdrop with
// the ocean behind it, for screenshots a person looks at.
OrvaneBackdrop {
    id: page
    ocean: true
    width: 1180
    height: 820

    readonly property color hall: Heraldry.guildTincture("orv_hall_7")

    function withAlpha(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: Tokens.palette.textSecondary
        font.pixelSize: 12
    }

    component Cell: Column {
        id: cell
        required property string caption
        default property alias content: box.data
        spacing: 6
        Item {
            id: box
            width: 120
            height: 120
        }
        Caption {
            text: cell.caption
            width: 120
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Column {
        x: 32
        y: 28
        spacing: 22

        Text {
            textFormat: Text.PlainText
            text: "纹章 · 品牌 · 光环"
            color: Tokens.palette.textPrimary
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }

        Row {
            spacing: 20
            Cell {
                caption: "fleur"
                HeraldrySample { anchors.fill: parent; kind: "fleur"; color: Tokens.palette.gold }
            }
            Cell {
                caption: "leaf"
                HeraldrySample { anchors.fill: parent; kind: "leaf"; color: Tokens.palette.gold }
            }
            Cell {
                caption: "laurel"
                HeraldrySample { anchors.fill: parent; kind: "laurel"; color: Tokens.palette.gold }
            }
            Cell {
                caption: "rosette"
                HeraldrySample { anchors.fill: parent; kind: "rosette"; color: Tokens.palette.gold }
            }
            Cell {
                caption: "shield"
                ShieldBorder {
                    anchors.centerIn: parent
                    width: 92
                    height: 108
                    color: Tokens.palette.accent
                    shadowColor: Qt.rgba(0, 0, 0, Tokens.isDark ? 0.4 : 0.18)
                    shadowBlur: 8
                    shadowOffset: Qt.point(0, 3)
                }
            }
            Cell {
                caption: "tinctures"
                Grid {
                    anchors.centerIn: parent
                    columns: 4
                    spacing: 4
                    Repeater {
                        model: ["a", "b", "c", "d", "e", "f", "g", "H"]
                        Rectangle {
                            required property string modelData
                            width: 22
                            height: 32
                            radius: 4
                            color: Heraldry.guildTincture(modelData)
                        }
                    }
                }
            }
        }

        Row {
            spacing: 20
            Rectangle {
                width: 300
                height: 120
                radius: 16
                color: Tokens.palette.card
                clip: true
                CrestWatermark {
                    anchors.fill: parent
                    color: page.withAlpha(page.hall, Tokens.isDark ? 0.08 : 0.055)
                    alignment: Qt.point(0.78, 0.55)
                    crestScale: 1
                }
                Caption { x: 16; y: 14; text: "hall card" }
            }
            Rectangle {
                width: 300
                height: 120
                radius: 16
                color: Tokens.palette.card
                clip: true
                CrestWatermark {
                    anchors.fill: parent
                    color: page.withAlpha(Tokens.palette.warning, Tokens.isDark ? 0.1 : 0.07)
                    alignment: Qt.point(0.86, 0.4)
                    crestScale: 1.2
                }
                Perforation {
                    x: 12
                    y: 88
                    width: parent.width - 24
                    height: 8
                    color: page.withAlpha(Tokens.palette.warning, 0.28)
                }
                Caption { x: 16; y: 14; text: "bounty card" }
            }
            Column {
                width: 420
                spacing: 4
                FleurRule { width: parent.width; label: "昨天 18:20" }
                FleurRule { width: parent.width; label: "今天" }
                FleurRule { width: 180; label: "很长很长的时间分隔标签" }
            }
        }

        Row {
            spacing: 24
            Repeater {
                model: [24, 32, 48, 96]
                OrvaneMark {
                    required property int modelData
                    size: modelData
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Repeater {
                model: [28, 40, 96, 128]
                OrvaneMark {
                    required property int modelData
                    size: modelData
                    tile: true
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Row {
            spacing: 18
            Repeater {
                model: ["prism", "tide", "solar", "berry", "emerald", "amethyst"]
                ProAuraRing {
                    id: ring
                    required property string modelData
                    size: 96
                    preset: modelData
                    Rectangle {
                        anchors.centerIn: parent
                        width: ring.innerSize
                        height: ring.innerSize
                        radius: width / 2
                        color: Tokens.palette.fill
                        Text {
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: ring.modelData
                            color: Tokens.palette.textSecondary
                            font.pixelSize: 11
                        }
                    }
                }
            }
            Repeater {
                model: [20, 28, 40, 56]
                ProAuraRing {
                    required property int modelData
                    size: modelData
                    preset: "tide"
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
