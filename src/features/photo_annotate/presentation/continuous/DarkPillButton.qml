import QtQuick
import Orvane.Design
import Orvane.Widgets

// A pill button of the dark bars: a white icon and a semi-bold label.
Pressable {
    id: pill
    property string icon: ""
    property string text: ""

    label: pill.text
    shape: "stadium"
    pressedScale: 0.99
    implicitWidth: pillRow.implicitWidth + 24
    implicitHeight: 36

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.1)
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: pill.icon
                color: "white"
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: pill.text
                textFormat: Text.PlainText
                color: "white"
                font: Tokens.labelFont(14, 600)
            }
        }
    }
}
