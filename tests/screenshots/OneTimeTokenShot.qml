import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The one-time token dialog's card as it opens after a local bridge bot was created.
Item {
    id: shot
    Rectangle { anchors.fill: parent; color: Tokens.palette.background }
    ContinuousRect {
        anchors.centerIn: parent
        width: Math.min(480, shot.width - 32)
        height: column.implicitHeight + 48
        radius: 22
        color: Tokens.palette.card
        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 8
            KitText { text: "Bot 已创建"; font: Tokens.labelFont(18, 700); color: Tokens.palette.textPrimary; Accessible.name: "Bot 已创建" }
            KitText {
                width: parent.width
                wrapMode: Text.Wrap
                text: "明文令牌仅展示这一次，请立即保存。"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(13, 500)
                Accessible.name: "明文令牌仅展示这一次，请立即保存。"
            }
            Item { width: 1; height: 8 }
            OneTimeTokenDialogContent {
                width: parent.width
                token: "ovb_7Qm2Xc9LpVt4Rz8KdN3wYh6S"
                localBridge: true
                connectCommand: "ORVANE_BOT_TOKEN='ovb_7Qm2Xc9LpVt4Rz8KdN3wYh6S' npx -y -p orvane-bridge orvane-bridge connect --server https://orvane.example.cn/api/v1"
                snippet: "{}"
                snippetButtonLabel: "复制桥接配置"
            }
        }
    }
}
