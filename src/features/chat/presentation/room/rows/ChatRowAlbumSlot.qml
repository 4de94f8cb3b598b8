import QtQuick
import Orvane.Chat

// An album of two or more images (row.album, oldest first): the image stack,
// which raises imageOpened with the id of the image tapped.
Item {
    id: root
    required property chatMessageRow row
    property real windowWidth: 420
    signal imageOpened(string messageId)
    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight

    ChatImageStack {
        id: stack
        sources: root.row.albumSources
        windowWidth: root.windowWidth
        attachments: root.row.albumAttachments
        scope: root.row.scope
        onOpened: index => root.imageOpened(root.row.albumMessageIds[index])
    }
}
