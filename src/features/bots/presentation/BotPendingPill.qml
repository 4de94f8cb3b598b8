import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The floating pending pill: the count, the oldest request and "立即处理 ›".
Pressable {
    id: root
    property string text: ""
    property bool approval: false
    signal open()
    readonly property color tone: root.approval ? Tokens.palette.warning : Tokens.palette.accent

    objectName: "global-bot-interaction-banner"
    height: 44
    shape: "stadium"
    label: root.text
    onClicked: root.open()

    OrvaneGlass {
        anchors.fill: parent
        radius: 22
        RoundRect {
            anchors.fill: parent
            radius: 22
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.48)
        }
        Row {
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                name: "hourglass"
                color: root.tone
                Accessible.ignored: true
            }
            KitText {
                width: parent.width - actionLabel.implicitWidth - 40
                text: root.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
            KitText {
                id: actionLabel
                text: "立即处理 ›"
                textFormat: Text.PlainText
                font.pointSize: 12.5
                font.bold: true
                color: root.tone
            }
        }
    }
}
