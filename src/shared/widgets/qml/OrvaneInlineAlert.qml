import QtQuick
import Orvane.Design
import Orvane.Widgets

// A tinted box with the tone's icon, a title and a message.
ContinuousRect {
    id: root
    property string title: ""
    property string message: ""
    // "info", "warning", "danger" or "success"
    property string tone: "info"
    readonly property string toneRole: KitRules.inlineAlertRole(tone)
    readonly property color toneColor: toneRole === "warning" ? Tokens.palette.warning
                                     : toneRole === "danger" ? Tokens.palette.danger
                                     : toneRole === "success" ? Tokens.palette.success : Tokens.palette.accent

    width: parent ? parent.width : 320
    implicitHeight: Math.max(icon.height, column.implicitHeight) + 24
    radius: 14
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, Tokens.isDark ? 0.16 : 0.09)
    borderWidth: 1
    borderColor: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.28)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title + " " + message

    KitIcon {
        id: icon
        x: 14
        y: 12
        size: 18
        name: KitRules.inlineAlertIcon(root.tone)
        color: root.toneColor
    }
    Column {
        id: column
        x: 14 + 18 + 10
        y: 12
        width: root.width - x - 14
        KitText {
            width: parent.width
            text: root.title
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(13.5, 600)
        }
        KitText {
            width: parent.width
            text: root.message
            wrapMode: Text.Wrap
            maximumLineCount: 6
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 400)
        }
    }
}
