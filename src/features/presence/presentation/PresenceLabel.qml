import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Presence

// A coloured dot and "在线" or a last-seen line beside a name; nothing for a
// hidden or unknown user, and no online state while the client is offline.
Item {
    id: root
    property string userId: ""
    property real textSize: 11.5
    property real dotSize: 6

    implicitWidth: entry.labelShown ? row.implicitWidth : 0
    implicitHeight: entry.labelShown ? row.implicitHeight : 0

    PresenceHandle { id: handle }
    PresenceEntry {
        id: entry
        controller: handle.controller
        userId: root.userId
        active: root.visible
    }

    Row {
        id: row
        visible: entry.labelShown
        spacing: 4
        RoundRect {
            anchors.verticalCenter: parent.verticalCenter
            width: root.dotSize
            height: root.dotSize
            radius: width / 2
            color: entry.labelOnline ? Tokens.palette.success : Tokens.palette.textTertiary
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.labelText
            textFormat: Text.PlainText
            font: Tokens.labelFont(root.textSize, 500)
            color: entry.labelOnline ? Tokens.palette.success : Tokens.palette.textTertiary
            Accessible.name: text
        }
    }
}
