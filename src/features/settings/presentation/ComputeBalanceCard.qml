import QtQuick
import Orvane.Design
import Orvane.Widgets

// The balance card of the usage page: "算力余额", the balance in large
// figures, the cache marker while offline and the low-balance warning.
PaperCard {
    id: card
    property string balanceText: ""
    property bool lowBalance: false
    property bool cached: false

    cardRadius: 18
    padding: 20
    implicitWidth: 320
    implicitHeight: body.implicitHeight + 40
    Accessible.role: Accessible.Grouping
    Accessible.name: "算力余额 " + card.balanceText

    Column {
        id: body
        width: card.width - 2 * card.padding
        spacing: 8
        KitText {
            text: "算力余额"
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(14, 500)
            Accessible.name: "算力余额"
        }
        KitText {
            objectName: "compute-credits-balance"
            width: body.width
            text: card.balanceText
            color: Tokens.palette.textPrimary
            font: Tokens.numberFont(30, 700)
            Accessible.name: card.balanceText
        }
        KitText {
            objectName: "compute-credits-warning"
            visible: card.lowBalance
            width: body.width
            text: "低于 30 点预警线"
            color: Tokens.palette.warning
            font: Tokens.labelFont(13, 500)
            Accessible.name: "低于 30 点预警线"
        }
    }
    StatusTag {
        objectName: "compute-credits-cached"
        visible: card.cached
        x: card.width - 2 * card.padding - width
        text: "缓存"
        tone: Tokens.palette.textTertiary
    }
}
