pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The export queue's progress: saving, failed saves to retry, or what was
// saved (with 清除), tinted in its tone.
Item {
    id: banner
    required property PhotoAnnotateHubController controller

    readonly property color tone: banner.controller.bannerTone === PhotoAnnotateHubController.Danger
                                  ? Tokens.palette.danger
                                  : banner.controller.bannerTone === PhotoAnnotateHubController.Success
                                    ? Tokens.palette.success : Tokens.palette.accent
    readonly property int kind: banner.controller.bannerKind
    readonly property int action: banner.controller.bannerAction
    implicitHeight: Math.max(52, content.implicitHeight + 20)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.controller.bannerText

    RoundRect {
        anchors.fill: parent
        radius: 14
        color: Qt.alpha(banner.tone, 0.10)
        border.width: 1
        border.color: Qt.alpha(banner.tone, 0.25)
    }
    Row {
        id: content
        x: 14
        width: banner.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            KitSpinner {
                visible: banner.kind === PhotoAnnotateHubController.Saving
                turning: banner.kind === PhotoAnnotateHubController.Saving
                anchors.fill: parent
                stroke: 2
                color: banner.tone
            }
            KitIcon {
                visible: banner.kind !== PhotoAnnotateHubController.Saving
                anchors.fill: parent
                name: banner.kind === PhotoAnnotateHubController.Failed ? "error-outline" : "check-circle"
                color: banner.tone
            }
        }
        KitText {
            objectName: "photo-hub-banner-text"
            width: content.width - 30 - (button.visible ? button.width + 10 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: banner.controller.bannerText
            textFormat: Text.PlainText
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(14, 600)
            wrapMode: Text.Wrap
        }
        QuietButton {
            id: button
            objectName: banner.action === PhotoAnnotateHubController.Retry ? "photo-hub-banner-retry"
                                                                            : "photo-hub-banner-clear"
            visible: banner.action !== PhotoAnnotateHubController.NoAction
            anchors.verticalCenter: parent.verticalCenter
            text: banner.action === PhotoAnnotateHubController.Retry ? "重试" : "清除"
            tint: banner.action === PhotoAnnotateHubController.Retry ? Tokens.palette.danger : "transparent"
            buttonHeight: 34
            Accessible.name: button.text
            onClicked: {
                if (banner.action === PhotoAnnotateHubController.Retry)
                    banner.controller.retryFailed()
                else
                    banner.controller.clearFinished()
            }
        }
    }
}
