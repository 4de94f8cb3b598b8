pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.CharacterCards

// One card of the library's grid: its cover (or the typographic face), a
// caption with the role pill and the name, and the delete button.
Pressable {
    id: tile
    required property characterCardTileRow row
    signal deleteRequested()

    radius: 18
    pressedScale: 0.99
    label: tile.row.name
    Accessible.name: tile.row.name

    ContinuousRect {
        id: frame
        width: tile.width
        height: tile.height
        radius: 18
        color: Tokens.palette.card
        clip: true

        TypographicCardBackdrop {
            visible: !tile.row.hasCover
            anchors.fill: parent
            monogram: tile.row.monogram
            excerpt: tile.row.excerpt
        }
        CharacterCardCoverImage {
            visible: tile.row.hasCover
            anchors.fill: parent
            coverId: tile.row.coverId
            coverUrl: tile.row.coverUrl
            fallback: Component {
                TypographicCardBackdrop {
                    monogram: tile.row.monogram
                    excerpt: tile.row.coverExcerpt
                }
            }
        }

        // The caption across the bottom edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: caption.implicitHeight + 28 + 12
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop {
                    position: 1
                    color: tile.row.hasCover ? Qt.rgba(0, 0, 0, 0.78) : Qt.alpha(Tokens.palette.elevated, 0.94)
                }
            }
            Column {
                id: caption
                x: 12
                y: 28
                width: parent.width - 24
                spacing: 5
                RoundRect {
                    visible: tile.row.roleTag !== ""
                    width: Math.min(caption.width, pill.implicitWidth + 16)
                    height: pill.implicitHeight + 6
                    radius: height / 2
                    color: tile.row.hasCover ? Qt.rgba(1, 1, 1, 0.22) : Qt.alpha(Tokens.palette.accent, 0.14)
                    KitText {
                        id: pill
                        x: 8
                        width: parent.width - 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.row.roleTag
                        textFormat: Text.PlainText
                        color: tile.row.hasCover ? "white" : Tokens.palette.accent
                        font: Tokens.labelFont(10.5, 600)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.name: tile.row.roleTag
                    }
                }
                KitText {
                    width: parent.width
                    text: tile.row.name
                    textFormat: Text.PlainText
                    color: tile.row.hasCover ? "white" : Tokens.palette.textPrimary
                    font: Tokens.titleFont(15, 700)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: tile.row.name
                }
            }
        }

        // Rounds the face's corners in the page colour and draws the hairline on them.
        ContinuousRect {
            anchors.fill: parent
            radius: 18
            color: "transparent"
            outsideColor: Tokens.palette.background
            borderWidth: 1
            borderColor: Tokens.palette.divider
        }

        Pressable {
            objectName: "delete-character-card-" + tile.row.cardId
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6
            anchors.rightMargin: 6
            width: 28
            height: 28
            shape: "circle"
            pressedScale: 0.92
            label: "删除角色卡"
            Accessible.name: "删除角色卡 " + tile.row.name
            onClicked: tile.deleteRequested()
            RoundRect {
                width: 28
                height: 28
                radius: 14
                color: tile.row.hasCover ? Qt.rgba(0, 0, 0, 0.45) : Qt.alpha(Tokens.palette.elevated, 0.88)
                KitIcon {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "trash"
                    color: tile.row.hasCover ? "white" : Tokens.palette.textSecondary
                }
            }
        }
    }
}
