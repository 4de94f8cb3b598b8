pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Transfer

// The sheet's content, scrolling: the file card, 面对面快传码 / 扫码接收, the
// devices a file can go to, and 传输记录.
Flickable {
    id: body
    required property TransferSheetController controller
    signal scanRequested()

    implicitHeight: content.implicitHeight + 24
    contentHeight: content.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: content
        x: 16
        y: 4
        width: body.width - 32
        spacing: 14

        // The file to send: a tap always opens the picker.
        Pressable {
            id: fileCard
            objectName: "transfer-file-card"
            width: parent.width
            height: 76
            radius: 18
            label: body.controller.hasFile ? body.controller.fileName + "，" + body.controller.fileLine
                                           : "选择要发送的文件"
            onClicked: body.controller.pickFile()
            RoundRect {
                anchors.fill: parent
                radius: 18
                color: body.controller.hasFile ? Tokens.palette.accentSoft : Tokens.palette.fill
                border.width: 1
                border.color: body.controller.hasFile ? Tokens.palette.accent : Tokens.palette.divider
            }
            RoundRect {
                id: fileIcon
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 12
                color: Tokens.palette.card
                KitIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    size: 22
                    name: body.controller.hasFile ? "storage" : "plus"
                    color: Tokens.palette.accent
                }
            }
            Column {
                x: fileIcon.x + fileIcon.width + 12
                width: fileCard.width - x - (clearButton.visible ? clearButton.width + 24 : 14)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                KitText {
                    objectName: "transfer-file-title"
                    width: parent.width
                    text: body.controller.hasFile ? body.controller.fileName : "选择要发送的文件"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(15, 600)
                }
                KitText {
                    width: parent.width
                    text: body.controller.hasFile ? body.controller.fileLine
                                                  : "点选文件后点击下方设备，或使用面对面快传码"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(12, 400)
                }
            }
            CircleIconButton {
                id: clearButton
                objectName: "transfer-file-clear"
                visible: body.controller.hasFile
                enabled: visible
                x: fileCard.width - width - 14
                anchors.verticalCenter: parent.verticalCenter
                diameter: 30
                icon: "close"
                label: "清除已选文件"
                onClicked: body.controller.clearFile()
                OrvaneToolTip { target: clearButton; text: "清除已选文件" }
            }
        }

        Row {
            width: parent.width
            spacing: 10
            InkButton {
                objectName: "transfer-share-qr"
                width: (parent.width - 10) / 2
                buttonHeight: 46
                icon: "scan"
                text: "面对面快传码"
                enabled: !body.controller.busy
                Accessible.name: "面对面快传码"
                onClicked: body.controller.shareViaQr()
            }
            InkButton {
                objectName: "transfer-scan-qr"
                width: (parent.width - 10) / 2
                buttonHeight: 46
                icon: "lens"
                text: "扫码接收"
                Accessible.name: "扫码接收"
                onClicked: body.scanRequested()
            }
        }

        Row {
            spacing: 8
            height: 24
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "可接收设备 " + body.controller.peers.count
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(15, 700)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitSpinner {
                visible: body.controller.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                color: Tokens.palette.accent
            }
            KitText {
                objectName: "transfer-preparing"
                visible: body.controller.busy
                anchors.verticalCenter: parent.verticalCenter
                text: "正在准备文件…"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(12, 500)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        RoundRect {
            objectName: "transfer-no-peers"
            visible: body.controller.peers.count === 0
            width: parent.width
            height: visible ? 88 : 0
            radius: 16
            color: Tokens.palette.fill
            Accessible.role: Accessible.StaticText
            Accessible.name: "暂无在线设备，可用上方快传码直传"
            Column {
                anchors.centerIn: parent
                spacing: 6
                KitIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 22
                    height: 22
                    size: 22
                    name: "cloud-off"
                    color: Tokens.palette.textTertiary
                }
                KitText {
                    text: "暂无在线设备，可用上方快传码直传"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, 500)
                }
            }
        }

        Flow {
            visible: body.controller.peers.count > 0
            width: parent.width
            spacing: 10
            Accessible.role: Accessible.List
            Accessible.name: "可接收设备"
            Repeater {
                model: body.controller.peers
                delegate: TransferPeerTile {
                    id: tile
                    required property transferPeerRow row
                    peer: tile.row
                    enabled: !body.controller.busy
                    onClicked: body.controller.sendToPeer(tile.row.userId, tile.row.displayName)
                }
            }
        }

        KitText {
            visible: body.controller.sessions.count > 0
            text: "传输记录 " + body.controller.sessions.count
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(15, 700)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Column {
            visible: body.controller.sessions.count > 0
            width: parent.width
            spacing: 10
            Accessible.role: Accessible.List
            Accessible.name: "传输记录"
            Repeater {
                model: body.controller.sessions
                delegate: TransferCard {
                    id: card
                    required property transferSessionRow row
                    width: parent ? parent.width : 0
                    session: card.row
                    fileBusy: body.controller.fileBusySessions.length >= 0 && body.controller.isFileBusy(card.row.sessionId)
                    onAcceptClicked: body.controller.accept(card.row.sessionId)
                    onRejectClicked: body.controller.reject(card.row.sessionId)
                    onCancelClicked: body.controller.cancel(card.row.sessionId)
                    onDismissClicked: body.controller.dismiss(card.row.sessionId)
                    onOpenClicked: body.controller.openFile(card.row.sessionId)
                    onRevealClicked: body.controller.revealFile(card.row.sessionId)
                }
            }
        }
    }
}
