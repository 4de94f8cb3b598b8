import QtQuick
import Orvane.Design
import Orvane.Widgets

KitText {
    color: Tokens.palette.textTertiary
    font: Tokens.v2.label(12, color, 500).font
}
