import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The quick profile dialog's form on a card, as the dialog shows it.
Rectangle {
    id: root
    required property string orvaneId
    required property string botId
    color: Tokens.palette.background

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(460, root.width - 32)
        height: form.height + 40
        radius: 22
        color: Tokens.palette.card
        KitText {
            id: title
            x: 20
            y: 18
            text: "编辑资料"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
        BotQuickProfileForm {
            id: form
            x: 20
            y: 52
            width: parent.width - 40
            orvaneId: root.orvaneId
            botId: root.botId
        }
    }
}
