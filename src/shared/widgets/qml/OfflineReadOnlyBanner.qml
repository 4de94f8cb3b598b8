import QtQuick
import Orvane.Design
import Orvane.Widgets

// The offline pill: says the client is read-only and how old the shown data
// is, offers "重连" and "收起", and probes the service until it is back.
Item {
    id: banner
    implicitHeight: state.pillShown ? pill.height : 0
    height: implicitHeight

    OfflineBannerController { id: state }

    Rectangle {
        id: pill
        objectName: state.pillShown ? "offline-expanded" : "offline-hidden"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(row.implicitWidth + 16, banner.width - 24)
        height: 38
        radius: 20
        // Stand-in for the frosted glass panel (OrvaneGlass).
        color: Qt.rgba(Tokens.palette.elevated.r, Tokens.palette.elevated.g, Tokens.palette.elevated.b, 0.92)
        border.width: 1
        border.color: Tokens.palette.divider
        opacity: state.pillShown ? 1 : 0
        scale: state.pillShown ? 1 : 0.9
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: state.pillShown ? Easing.OutCubic : Easing.Linear } }
        Behavior on scale { NumberAnimation { duration: 220; easing.type: state.pillShown ? Easing.OutCubic : Easing.Linear } }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: state.text

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            Text { anchors.verticalCenter: parent.verticalCenter; text: "☁"; textFormat: Text.PlainText; color: Tokens.palette.warning; font.pixelSize: 16; Accessible.ignored: true }
            Item { width: 8; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, banner.width - 24 - 12 - 16 - 8 - 4 - reconnect.width - 30 - 8)
                text: state.text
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
                text: state.reconnectLabel
                pressAction: state.probing ? null : function () { state.reconnect() }
            }
            Rectangle {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: Tokens.palette.fill
                border.width: activeFocus ? 2 : 0
                border.color: Tokens.palette.accent
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "收起"
                Accessible.onPressAction: state.collapse()
                Keys.onReturnPressed: state.collapse()
                Keys.onSpacePressed: state.collapse()
                Text { anchors.centerIn: parent; text: "✕"; textFormat: Text.PlainText; color: Tokens.palette.textSecondary; font.pixelSize: 13; Accessible.ignored: true }
                TapHandler { onTapped: state.collapse() }
            }
        }
    }
}
