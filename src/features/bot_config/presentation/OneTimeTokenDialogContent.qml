import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The body of the one-time token dialog: the plaintext token, the copy
// buttons (the connect command only for a local bridge bot) and "我已保存",
// which closes the dialog with true. Shown by an OrvaneDialog
// with barrierDismissible false; the snippet and the command reach the user
// only through the copy buttons.
Column {
    id: body
    property OrvaneModalRoute route: null
    property string token: ""
    property bool localBridge: false
    property string connectCommand: ""
    property string snippet: ""
    property string snippetButtonLabel: "复制配置"
    width: parent ? parent.width : 420
    spacing: 0

    ContinuousRect {
        width: body.width
        height: tokenText.implicitHeight + 24
        radius: 12
        color: Tokens.palette.fill
        TextEdit {
            id: tokenText
            objectName: "created-bot-plaintext"
            x: 12
            y: 12
            width: parent.width - 24
            text: body.token
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            cursorVisible: false
            wrapMode: TextEdit.WrapAnywhere
            color: Tokens.palette.textPrimary
            font.family: "monospace"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: "Bot 令牌"
        }
    }
    Item {
        visible: body.localBridge
        width: 1
        height: body.localBridge ? 10 : 0
    }
    V2CopyButton {
        objectName: "copy-bot-connect-cmd"
        visible: body.localBridge
        width: body.width
        label: "复制接入命令"
        copiedLabel: "已复制命令"
        icon: "terminal"
        textToCopy: body.connectCommand
    }
    Item {
        width: 1
        height: 10
    }
    Row {
        width: body.width
        spacing: 8
        V2CopyButton {
            objectName: "copy-bot-token"
            width: (body.width - 8) / 2
            label: "复制令牌"
            copiedLabel: "已复制令牌"
            icon: "copy"
            textToCopy: body.token
        }
        V2CopyButton {
            objectName: "copy-bot-mcp-config"
            width: (body.width - 8) / 2
            label: body.snippetButtonLabel
            copiedLabel: "已复制配置"
            icon: "code"
            textToCopy: body.snippet
        }
    }
    Item {
        width: 1
        height: 14
    }
    V2EditorPrimaryButton {
        objectName: "created-bot-done"
        width: body.width
        stretch: true
        label: "我已保存"
        busyLabel: "处理中…"
        Accessible.name: "我已保存"
        onTriggered: {
            if (body.route)
                body.route.close(true)
        }
    }
}
