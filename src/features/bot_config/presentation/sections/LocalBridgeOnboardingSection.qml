pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The shell command that connects a local bridge bot by hand, with its copy
// button and, when the owner offers it, "轮换令牌". `command` is the connect
// command as the owner built it; `hasToken` tells whether it carries a real
// token (else it is a template with the placeholder).
GroupedSection {
    id: section
    property string command: ""
    property bool hasToken: false
    property bool botOnline: false
    property bool canRotate: false
    signal rotateRequested()
    header: section.botOnline ? "手动接入（已在线）" : "终端手动接入"

    Column {
        width: section.width
        padding: 16
        spacing: 12
        ContinuousRect {
            width: section.width - 32
            height: commandText.implicitHeight + 24
            radius: 12
            color: Tokens.palette.fill
            TextEdit {
                id: commandText
                objectName: "local-bridge-connect-command-box"
                x: 12
                y: 12
                width: parent.width - 24
                text: section.command
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                cursorVisible: false
                wrapMode: TextEdit.WrapAnywhere
                color: Tokens.palette.textPrimary
                font.family: "monospace"
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: "接入命令"
            }
        }
        Row {
            spacing: 10
            V2CopyButton {
                objectName: "copy-local-connect-command-button"
                width: section.canRotate ? (section.width - 42) / 2 : section.width - 32
                label: section.hasToken ? "复制命令" : "复制模板"
                copiedLabel: "已复制"
                icon: "terminal"
                textToCopy: section.command
            }
            V2EditorSoftButton {
                objectName: "rotate-for-connect-command-button"
                visible: section.canRotate
                width: (section.width - 42) / 2
                label: "轮换令牌"
                icon: "lock-reset"
                onTriggered: section.rotateRequested()
            }
        }
    }
}
