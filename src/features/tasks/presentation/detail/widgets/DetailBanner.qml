import QtQuick
import Orvane.Widgets
import Orvane.Design

// A tinted card with an icon, a title, a line of text and an optional quiet
// button: the voided, refresh-failure and completed banners.
RoundRect {
    id: banner
    property string icon: "info"
    property color tone: Tokens.palette.danger
    property string heading: ""
    property string text: ""
    property real fillAlpha: Tokens.isDark ? 0.14 : 0.06
    property real borderAlpha: 0.3
    property string buttonText: ""
    signal buttonTapped()

    implicitHeight: content.implicitHeight + 28
    radius: 18
    color: Qt.alpha(banner.tone, banner.fillAlpha)
    border.width: 1
    border.color: Qt.alpha(banner.tone, banner.borderAlpha)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.heading !== "" ? banner.heading : banner.text

    Row {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        KitIcon {
            name: banner.icon
            color: banner.tone
            size: 20
        }
        Column {
            width: parent.width - 30 - (action.visible ? action.width + 10 : 0)
            spacing: 4
            Text {
                width: parent.width
                visible: banner.heading !== ""
                text: banner.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
            Text {
                width: parent.width
                visible: banner.text !== ""
                text: banner.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Tokens.palette.textPrimary
            }
        }
        QuietButton {
            id: action
            visible: banner.buttonText !== ""
            text: banner.buttonText
            Accessible.name: banner.buttonText
            onClicked: banner.buttonTapped()
        }
    }
}
