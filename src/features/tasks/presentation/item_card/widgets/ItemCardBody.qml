import QtQuick
import Orvane.Widgets
import Orvane.Design

// What the item card draws: its outline, kind and revision pills, the
// content, who confirmed it, the last failure and the buttons.
Item {
    id: card
    property var item: null
    property string phase: "idle"
    property string lastError: ""
    property string blockedReason: ""
    property bool isFinal: false
    property bool isNext: false
    property string dependencyNote: ""
    property bool online: true
    property bool hasRevisions: false
    property bool busy: false
    property bool isSealed: false
    property bool canConfirm: false
    property bool revoking: false
    readonly property string cardItemId: (card.item ? card.item.id : undefined) ?? ""
    readonly property bool sealedItem: (card.item ? card.item.sealed : undefined) ?? false
    readonly property string titleText: (card.item ? card.item.title : undefined) ?? ""
    readonly property bool mineConfirmed: ((card.item ? card.item.mine : undefined) ?? false) && ((card.item ? card.item.done : undefined) ?? false)
    implicitHeight: body.implicitHeight + 32

    signal confirmTapped()
    signal revokeTapped()
    signal linkTapped()

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        border.width: 1
        border.color: card.phase === "failed" ? Qt.alpha(Tokens.palette.danger, 0.5)
            : card.isSealed ? Qt.alpha(Tokens.palette.success, 0.5)
            : card.isNext ? Qt.alpha(Tokens.palette.accent, 0.45) : Tokens.palette.border
    }

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 6

        Row {
            spacing: 8
            StatusTag {
                text: card.isFinal ? "最终确认" : (card.item.kind === "PRECONDITION" ? "前置条件" : "执行条目")
                tone: Tokens.palette.textSecondary
                filled: false
            }
            StatusTag {
                visible: card.hasRevisions
                text: "已修订"
                tone: Tokens.palette.accent
                filled: false
            }
        }
        Text {
            width: parent.width
            text: (card.item ? card.item.title : undefined) ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
        Text {
            width: parent.width
            visible: text !== "" && text !== ((card.item ? card.item.title : undefined) ?? "")
            text: (card.item ? card.item.text : undefined) ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Tokens.palette.textSecondary
        }
        Text {
            width: parent.width
            visible: card.dependencyNote !== ""
            text: card.dependencyNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
        }
        Text {
            width: parent.width
            visible: ((card.item ? card.item.confirmedBy : undefined) ?? "") !== ""
            text: "已确认：" + ((card.item ? card.item.confirmedBy : undefined) ?? "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.success
        }
        Text {
            width: parent.width
            visible: card.phase === "failed" && card.lastError !== ""
            text: card.lastError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.danger
        }
        Row {
            spacing: 8
            OrvaneButton {
                objectName: "confirm-trigger-" + card.cardItemId
                visible: !card.isSealed
                opacity: card.canConfirm || card.busy ? 1 : 0.45
                text: card.busy ? "确认中…" : "确认"
                variant: "primary"
                busy: card.busy
                enabled: !card.busy
                Accessible.name: card.blockedReason !== "" ? card.blockedReason : "确认"
                pressAction: function () { card.confirmTapped() }
            }
            QuietButton {
                objectName: "revoke-trigger-" + card.cardItemId
                visible: card.mineConfirmed && ((card.item ? card.item.canRevokeOwn : undefined) ?? false) && card.online
                text: card.revoking ? "撤销中…" : "撤销确认"
                Accessible.name: "撤销确认"
                pressAction: function () { card.revokeTapped() }
            }
            QuietButton {
                objectName: "item-timeline-" + card.cardItemId
                text: "活动记录"
                Accessible.name: "活动记录"
                pressAction: function () { card.linkTapped() }
            }
        }
    }
}
