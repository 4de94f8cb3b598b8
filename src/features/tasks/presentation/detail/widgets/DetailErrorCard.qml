import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// A load that failed with nothing to show: what went wrong and 重新加载.
RoundRect {
    id: card
    required property TaskDetailController controller
    objectName: "detail-error"
    height: column.implicitHeight + 40
    radius: 22
    color: Tokens.palette.card
    border.width: 1
    border.color: Qt.alpha(Tokens.palette.danger, 0.35)

    Column {
        id: column
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 10
        Row {
            spacing: 8
            KitIcon { name: "info"; color: Tokens.palette.danger; size: 22 }
            Text {
                text: "任务没有加载出来"
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Text {
            objectName: "detail-error-message"
            width: parent.width
            text: card.controller.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Tokens.palette.textPrimary
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: card.controller.errorDetail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            Accessible.name: text
        }
        OrvaneButton {
            objectName: "detail-reload"
            text: "重新加载"
            Accessible.name: "重新加载"
            onClicked: card.controller.loadAnew()
        }
    }
}
