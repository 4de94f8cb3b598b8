import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The quick profile dialog's form on a card drawn as the dialog draws its
// own (28 radius, 22 at the sides, the title in the dialog's title font).
Rectangle {
    id: root
    required property string orvaneId
    required property string botId
    color: Tokens.palette.background

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(460, root.width - 32)
        height: form.y + form.height + 20
        radius: 28
        color: Tokens.palette.elevated
        KitText {
            id: title
            x: 22
            y: 22
            text: "编辑资料"
            font: Tokens.titleFont(20, 700)
            color: Tokens.palette.textPrimary
        }
        BotQuickProfileForm {
            id: form
            x: 22
            y: title.y + title.height + 14
            width: parent.width - 44
            orvaneId: root.orvaneId
            botId: root.botId
        }
    }
}
