// The last line of an item card: who confirmed it and when, the revoke in
// flight, or the hint of what to do.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

Row {
    id: footer

    required property TaskItemCardController controller
    property bool narrow: false

    height: 24
    spacing: 6
    visible: controller.footerKind !== TaskItemCardController.NoFooter

    KitSpinner {
        visible: footer.controller.footerKind === TaskItemCardController.RevokingFooter
        width: 14
        height: 14
        color: Tokens.palette.textTertiary
        anchors.verticalCenter: parent.verticalCenter
    }
    KitIcon {
        visible: footer.controller.footerKind === TaskItemCardController.HintFooter
        anchors.verticalCenter: parent.verticalCenter
        name: footer.controller.footerLockIcon ? "blocked" : "back"
        size: 14
        color: Tokens.palette.textTertiary
    }
    UserAvatar {
        visible: footer.controller.footerKind === TaskItemCardController.MineFooter || footer.controller.footerKind === TaskItemCardController.CosignFooter
                 || footer.controller.footerKind === TaskItemCardController.ConfirmersFooter
        anchors.verticalCenter: parent.verticalCenter
        name: footer.controller.footerName
        spec: footer.controller.footerAvatarPreset
        size: 20
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, footer.width - x - 40))
        text: footer.controller.footerText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
        font.pixelSize: 12
        font.weight: footer.controller.footerKind === TaskItemCardController.HintFooter ? Font.Medium : Font.DemiBold
        color: footer.controller.footerKind === TaskItemCardController.HintFooter || footer.controller.footerKind === TaskItemCardController.RevokingFooter
               ? Tokens.palette.textTertiary : Tokens.palette.success
        Accessible.name: text
    }
    Text {
        visible: footer.controller.footerHint.length > 0
        anchors.verticalCenter: parent.verticalCenter
        // What is left of the line; cut with an ellipsis when it is short.
        width: Math.min(implicitWidth, Math.max(0, footer.width - x))
        text: footer.controller.footerHint
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Tokens.palette.textTertiary
        Accessible.name: text
    }
    Text {
        visible: footer.controller.footerKind === TaskItemCardController.ConfirmersFooter
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, Math.max(0, footer.width - x))
        text: footer.controller.footerKind === TaskItemCardController.ConfirmersFooter ? footer.controller.footerTimeText(footer.narrow) : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Tokens.palette.textTertiary
        Accessible.name: text
    }
}
