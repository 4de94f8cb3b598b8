import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Albums as stacks: at rest, and part-way through a turn (made by a drag).
Rectangle {
    id: root
    required property var albumSources
    required property var pickedMedia
    color: Tokens.palette.background

    Column {
        x: 16
        y: 16
        spacing: 28
        ChatImageStack {
            sources: root.albumSources
            windowWidth: 390
        }
        ChatImageStack {
            sources: root.albumSources.slice(0, 2)
            windowWidth: 300
        }
    }
}
