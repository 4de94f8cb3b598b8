import QtQuick
import Orvane.Design
import Orvane.Widgets

// One choice of the approval dialog: icon, title and a two-line description;
// the highlighted one carries the accent.
Pressable {
    id: card
    property string title: ""
    property string description: ""
    property bool highlighted: false

    height: 92
    shape: "rounded"
    radius: 14
    label: card.title + "，" + card.description

    RoundRect {
        anchors.fill: parent
        radius: 14
        color: card.highlighted ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.07)
                                : Tokens.palette.card
        border.width: card.activeFocus ? 2 : 1
        border.color: card.activeFocus ? Tokens.palette.accent
                                       : card.highlighted ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.4)
                                                          : Tokens.palette.divider
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 6
            KitIcon {
                width: 20
                height: 20
                size: 20
                name: card.highlighted ? "check-circle" : "plus"
                color: card.highlighted ? Tokens.palette.accent : Tokens.palette.textPrimary
            }
            KitText {
                text: card.title
                color: Tokens.palette.textPrimary
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            KitText {
                width: parent.width
                text: card.description
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: Tokens.palette.textSecondary
                font.pixelSize: 12
            }
        }
    }
}
