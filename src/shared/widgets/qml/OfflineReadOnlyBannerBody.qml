import QtQuick
import Orvane.Design
import Orvane.Widgets

// The offline pill's body: says the client is read-only and how old the
// shown data is, and offers "重连" and "收起".
Item {
    id: banner
    required property OfflineBannerController controller
    implicitHeight: banner.controller.pillShown ? pill.height : 0
    height: implicitHeight

    OrvaneGlass {
        id: pill
        objectName: banner.controller.pillShown ? "offline-expanded" : "offline-hidden"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(row.implicitWidth + 12 + 4, banner.width - 24)
        height: row.implicitHeight + 8
        radius: 20
        blur: 14
        opacity: banner.controller.pillShown ? 1 : 0
        scale: banner.controller.pillShown ? 1 : 0.9
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: banner.controller.pillShown ? Easing.OutCubic : Easing.Linear } }
        Behavior on scale { NumberAnimation { duration: 220; easing.type: banner.controller.pillShown ? Easing.OutCubic : Easing.Linear } }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: banner.controller.text

        Row {
            id: row
            x: 12
            y: 4
            spacing: 0
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "cloud-off"
                color: Tokens.palette.warning
                Accessible.ignored: true
            }
            Item { width: 8; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, banner.width - 24 - 12 - 16 - 8 - 4 - reconnect.width - close.width - 4)
                text: banner.controller.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(12.5, 500)
            }
            Item { width: 4; height: 1 }
            QuietButton {
                id: reconnect
                anchors.verticalCenter: parent.verticalCenter
                buttonHeight: 30
                text: banner.controller.reconnectLabel
                enabled: !(banner.controller.probing)
                onClicked: banner.controller.reconnect()
            }
            CircleIconButton {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                diameter: 30
                icon: "close"
                label: "收起"
                onClicked: banner.controller.collapse()
            }
        }
    }
}
