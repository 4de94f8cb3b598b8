import QtQuick
import Orvane.Design
import Orvane.Presence

// A green dot while the user (and the client) is online, ringed in the card colour.
RoundRect {
    id: root
    property string userId: ""
    property real dotSize: 11

    width: dotSize
    height: dotSize
    radius: dotSize / 2
    visible: entry.dotShown
    color: Tokens.palette.success
    border.width: 2
    border.color: Tokens.palette.card
    Accessible.role: Accessible.Indicator
    Accessible.ignored: !root.visible
    Accessible.name: "在线"

    PresenceHandle { id: handle }
    PresenceEntry {
        id: entry
        controller: handle.controller
        userId: root.userId
    }
}
