pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The bot interaction sheets as the host shows them (an approval, a question
// and a plan review), with the pending pill above them.
Flickable {
    id: page
    required property BotInteractionSheetController approval
    required property BotInteractionSheetController question
    required property BotInteractionSheetController plan
    readonly property bool wide: width >= 1100
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "Bot 待确认"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }

    Column {
        id: column
        x: 16
        y: 16
        width: page.width - 32
        spacing: 16
        BotPendingPill {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(460, parent.width)
            text: "待确认（3）· 值班助手：运行测试"
            approval: true
        }
        Grid {
            columns: page.wide ? 3 : 1
            spacing: 16
            BotInteractionSheet { width: Math.min(520, column.width); height: 600; sheet: page.approval }
            BotInteractionSheet { width: Math.min(520, column.width); height: 600; sheet: page.question }
            BotInteractionSheet { width: Math.min(520, column.width); height: 520; sheet: page.plan }
        }
    }
}
