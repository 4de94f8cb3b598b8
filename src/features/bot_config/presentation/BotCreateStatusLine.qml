import QtQuick
import Orvane.Design
import Orvane.Widgets

// A result line beside a connection control: success colour or error colour.
KitText {
    id: line
    property bool good: false
    visible: line.text !== ""
    width: parent ? parent.width - 32 : 300
    wrapMode: Text.Wrap
    color: line.good ? Tokens.palette.success : Tokens.palette.danger
    font: Tokens.labelFont(12.5, 500)
    Accessible.name: line.text
}
