import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The body of the created-token dialog: the full token, shown this once, in
// a bordered box; copying the token or the client configuration; and
// "我已保存", which closes the dialog whether or not the client is online.
// It is made for the engine, not for the page that created the token, and
// gets everything it shows as properties, so it outlives that page.
Column {
    id: body
    property OrvaneModalRoute route: null
    property string token: ""
    property string configuration: ""
    width: parent ? parent.width : 436
    spacing: 0

    RoundRect {
        width: body.width
        height: tokenText.implicitHeight + 24
        radius: 12
        color: Tokens.palette.fill
        border.width: 1
        border.color: Tokens.palette.border
        TextEdit {
            id: tokenText
            objectName: "created-pat-plaintext"
            x: 12
            y: 12
            width: parent.width - 24
            text: body.token
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            cursorVisible: false
            activeFocusOnTab: true
            wrapMode: TextEdit.WrapAnywhere
            color: Tokens.palette.textPrimary
            selectionColor: Tokens.palette.accent
            font.family: "monospace"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: "访问令牌"
        }
    }
    Item {
        width: 1
        height: 12
    }
    Row {
        width: body.width
        spacing: 8
        V2CopyButton {
            objectName: "copy-pat-token"
            width: (body.width - 8) / 2
            label: "复制令牌"
            copiedLabel: "已复制"
            icon: "copy"
            textToCopy: body.token
        }
        V2CopyButton {
            objectName: "copy-pat-mcp-config"
            width: (body.width - 8) / 2
            label: "复制配置"
            copiedLabel: "已复制"
            icon: "terminal"
            textToCopy: body.configuration
        }
    }
    Item {
        width: 1
        height: 16
    }
    // Filled like the primary action, but not tied to the connection: the
    // dialog must close offline too.
    InkButton {
        objectName: "created-pat-done"
        expand: true
        buttonHeight: 46
        fillColor: Tokens.palette.accent
        text: "我已保存"
        Accessible.name: "我已保存"
        onClicked: {
            if (body.route)
                body.route.close(true)
        }
    }
}
