import QtQuick
import Orvane.Design
import Orvane.Widgets

// A field's error text, shown 6 below it while set.
KitText {
    id: line
    visible: line.text !== ""
    leftPadding: 6
    width: parent ? parent.width - 32 : 300
    wrapMode: Text.Wrap
    color: Tokens.palette.danger
    font: Tokens.labelFont(12.5, 500)
    Accessible.name: line.text
}
