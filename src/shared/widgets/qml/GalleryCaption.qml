import QtQuick
import Orvane.Design
import Orvane.Widgets

KitText {
    color: Tokens.palette.textTertiary
    font: Tokens.labelFont(12, 500)
}
