pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Transfer

// One session of 传输记录: the leading visual, the file name over its status
// line, the trailing action; 拒绝 / 接收文件 for an offer; the bar while it is
// at work; and, for a received file, where it was saved with 打开 and
// 在访达中显示. Everything it shows comes from the session's face.
RoundRect {
    id: card
    required property transferSessionRow session
    // Opening or revealing this card's received file is under way.
    property bool fileBusy: false

    signal acceptClicked()
    signal rejectClicked()
    signal cancelClicked()
    signal dismissClicked()
    signal openClicked()
    signal revealClicked()

    readonly property color tone: face.tone === TransferCardFace.Success ? Tokens.palette.success
                                  : face.tone === TransferCardFace.Danger ? Tokens.palette.danger
                                  : face.tone === TransferCardFace.Tertiary ? Tokens.palette.textTertiary
                                  : Tokens.palette.accent

    objectName: "transfer-card-" + card.session.sessionId
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Tokens.palette.card
    border.width: 1
    border.color: Tokens.palette.divider
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: card.session.fileName + "，" + face.statusLine

    TransferCardFace {
        id: face
        session: card.session
    }

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 10

        Row {
            id: head
            width: parent.width
            spacing: 12

            Item {
                id: leading
                width: 38
                height: 38
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
                KitArc {
                    visible: face.glyph === TransferCardFace.Ring
                    anchors.fill: parent
                    inset: 2
                    trackColor: Tokens.palette.divider
                    trackWidth: 3
                    arcColor: card.tone
                    arcWidth: 3
                    startAngle: -1.5707963267948966
                    sweep: 6.283185307179586 * Math.max(0, Math.min(1, card.session.progress))
                }
                KitText {
                    visible: face.glyph === TransferCardFace.Ring
                    anchors.centerIn: parent
                    text: face.percentText
                    textFormat: Text.PlainText
                    color: card.tone
                    font: Tokens.labelFont(11, 700)
                }
                RoundRect {
                    visible: face.glyph !== TransferCardFace.Ring
                    anchors.fill: parent
                    radius: 11
                    color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.14)
                    KitIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        size: 20
                        name: face.glyph === TransferCardFace.Check ? "check" : "arrow-up-right"
                        // The arrow down and to the left is the same arrow turned.
                        rotation: face.glyph === TransferCardFace.ReceiveArrow ? 180 : 0
                        color: card.tone
                    }
                }
            }

            Column {
                width: head.width - leading.width - trailing.width - 2 * head.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                KitText {
                    objectName: "transfer-card-name"
                    width: parent.width
                    text: card.session.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(15, 600)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: card.session.fileName
                }
                KitText {
                    objectName: "transfer-card-status"
                    width: parent.width
                    text: face.statusLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    color: face.failed ? Tokens.palette.danger : Tokens.palette.textSecondary
                    font: Tokens.labelFont(12, 500)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: face.statusLine
                }
            }

            Item {
                id: trailing
                width: face.trailing === TransferCardFace.SizeTag ? sizeTag.width
                       : face.trailing === TransferCardFace.Dismiss ? 28 : 34
                height: 34
                anchors.verticalCenter: parent.verticalCenter
                StatusTag {
                    id: sizeTag
                    visible: face.trailing === TransferCardFace.SizeTag
                    anchors.verticalCenter: parent.verticalCenter
                    text: face.sizeText
                    tone: Tokens.palette.accent
                    filled: false
                    Accessible.name: face.sizeText
                }
                CircleIconButton {
                    id: dismissButton
                    objectName: "transfer-card-dismiss"
                    visible: face.trailing === TransferCardFace.Dismiss
                    enabled: visible
                    anchors.centerIn: parent
                    diameter: 28
                    icon: "close"
                    label: "移除记录"
                    onClicked: card.dismissClicked()
                    OrvaneToolTip { target: dismissButton; text: "移除记录" }
                }
                CircleIconButton {
                    id: cancelButton
                    objectName: "transfer-card-cancel"
                    visible: face.trailing === TransferCardFace.Cancel
                    enabled: visible
                    anchors.centerIn: parent
                    diameter: 34
                    icon: "close"
                    label: "取消传输"
                    onClicked: card.cancelClicked()
                    OrvaneToolTip { target: cancelButton; text: "取消传输" }
                }
            }
        }

        Row {
            visible: face.incomingButtons
            width: parent.width
            spacing: 10
            OrvaneButton {
                objectName: "transfer-card-reject"
                width: (parent.width - 10) / 2
                enabled: face.incomingButtons
                variant: "secondary"
                text: "拒绝"
                Accessible.name: "拒绝"
                onClicked: card.rejectClicked()
            }
            InkButton {
                objectName: "transfer-card-accept"
                width: (parent.width - 10) / 2
                buttonHeight: 40
                enabled: face.incomingButtons
                fillColor: Tokens.palette.accent
                icon: "arrow-down"
                text: "接收文件"
                Accessible.name: "接收文件"
                onClicked: card.acceptClicked()
            }
        }

        RoundRect {
            id: track
            objectName: "transfer-card-bar"
            visible: face.bar
            width: parent.width
            height: 4
            radius: 2
            color: Tokens.palette.divider
            clip: true
            Accessible.role: Accessible.ProgressBar
            Accessible.name: face.barIndeterminate ? face.statusLine : face.percentText + "%"
            RoundRect {
                visible: !face.barIndeterminate
                width: track.width * Math.max(0, Math.min(1, face.barValue))
                height: track.height
                radius: 2
                color: card.tone
            }
            RoundRect {
                id: sweep
                visible: face.barIndeterminate
                width: track.width * 0.3
                height: track.height
                radius: 2
                color: card.tone
                NumberAnimation on x {
                    running: sweep.visible
                    loops: Animation.Infinite
                    from: -track.width * 0.3
                    to: track.width
                    duration: 1200
                }
            }
        }

        RoundRect {
            visible: face.fileActions
            width: parent.width
            height: visible ? actions.implicitHeight + 20 : 0
            radius: 12
            color: Tokens.palette.fill
            Column {
                id: actions
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8
                KitText {
                    objectName: "transfer-card-location"
                    width: parent.width
                    text: face.locationHint
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(12, 500)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: face.locationHint
                }
                Row {
                    spacing: 8
                    QuietButton {
                        objectName: "transfer-card-open"
                        enabled: face.fileActions && !card.fileBusy
                        icon: "arrow-up-right"
                        text: "打开"
                        Accessible.name: "打开"
                        onClicked: card.openClicked()
                    }
                    QuietButton {
                        objectName: "transfer-card-reveal"
                        enabled: face.fileActions && !card.fileBusy
                        icon: "folder"
                        text: "在访达中显示"
                        Accessible.name: "在访达中显示"
                        onClicked: card.revealClicked()
                    }
                }
            }
        }
    }
}
