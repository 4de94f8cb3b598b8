pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The body of the removal question: with bots, one line per listed bot
// (space · name), the remainder and the closing note; without, the plain
// question; then "取消", which closes it with false, and the danger-coloured
// confirmation ("一并删除" with bots, "确认删除" without), which closes it
// with true. Shown by the console's OrvaneDialog.
Column {
    id: body
    property OrvaneModalRoute route: null
    property list<string> lines: []
    property string remainder: ""
    property string note: ""
    property string confirmLabel: "确认删除"
    property string confirmKey: "confirm-delete-remote-host-btn"
    width: parent ? parent.width : 396
    spacing: 6

    Repeater {
        model: body.lines
        delegate: KitText {
            id: line
            required property string modelData
            required property int index
            objectName: "host-removal-bot-line-" + line.index
            width: body.width
            text: line.modelData
            elide: Text.ElideRight
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(14, 500)
            Accessible.role: Accessible.StaticText
            Accessible.name: line.modelData
        }
    }
    KitText {
        objectName: "host-removal-remainder"
        visible: body.remainder !== ""
        width: body.width
        text: body.remainder
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(13.5, 400)
        Accessible.role: Accessible.StaticText
        Accessible.name: body.remainder
    }
    Item {
        visible: body.lines.length > 0 || body.remainder !== ""
        width: 1
        height: 4
    }
    KitText {
        objectName: "host-removal-note"
        width: body.width
        text: body.note
        wrapMode: Text.Wrap
        maximumLineCount: 6
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(14, 400)
        Accessible.role: Accessible.StaticText
        Accessible.name: body.note
    }
    Item {
        width: 1
        height: 12
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        OrvaneButton {
            objectName: "cancel-delete-host-btn"
            text: "取消"
            variant: "ghost"
            onClicked: if (body.route) body.route.close(false)
        }
        OrvaneButton {
            objectName: body.confirmKey
            text: body.confirmLabel
            variant: "danger"
            busyLabel: "处理中…"
            onClicked: if (body.route) body.route.close(true)
        }
    }
}
