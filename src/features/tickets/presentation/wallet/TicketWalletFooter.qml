import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// Below the receipts: a spinner while a page loads, the retry line after a
// failure, the end of the retention window after the last page.
Item {
    id: footer
    required property TicketWalletController controller
    required property ticketSkinColors skin
    width: ListView.view ? ListView.view.width : 0
    height: 64

    KitSpinner {
        visible: footer.controller.footer === TicketWalletController.Spinner
        anchors.centerIn: parent
        width: 20
        height: 20
        stroke: 2
        color: footer.skin.onBackgroundMuted
    }
    Pressable {
        objectName: "wallet-footer-retry"
        visible: footer.controller.footer === TicketWalletController.Retry
        enabled: visible
        anchors.centerIn: parent
        width: retryText.implicitWidth + 24
        height: 40
        label: "加载失败，点击重试"
        Accessible.role: Accessible.Button
        onClicked: footer.controller.retryMore()
        KitText {
            id: retryText
            anchors.centerIn: parent
            text: "加载失败，点击重试"
            font: Tokens.labelFont(13, 500)
            color: footer.skin.onBackground
        }
    }
    KitText {
        objectName: "wallet-footer-end"
        visible: footer.controller.footer === TicketWalletController.End
        anchors.centerIn: parent
        text: "更早的回执已过 90 天保留期"
        font: Tokens.labelFont(12.5, 500)
        color: footer.skin.onBackgroundMuted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
