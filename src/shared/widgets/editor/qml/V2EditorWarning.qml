import QtQuick
import Orvane.Widgets
import Orvane.Design

// An inline warning: "warning" (information icon) or "danger" (error icon).
ContinuousRect {
    id: box
    property string message: ""
    property string tone: "warning"
    readonly property color toneColor: tone === "danger" ? Tokens.palette.danger : Tokens.palette.warning
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(messageText.implicitHeight, 18) + 22
    radius: 14
    color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, Tokens.isDark ? 0.14 : 0.08)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: box.message
    Row {
        x: 12
        y: 11
        spacing: 9
        KitIcon { y: 1; width: 17; height: 17; name: box.tone === "danger" ? "error-outline" : "info"; color: box.toneColor; Accessible.ignored: true }
        Text {
            id: messageText
            width: box.width - 12 - 14 - 17 - 9
            text: box.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.55
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(13.5, 400)
        }
    }
}
