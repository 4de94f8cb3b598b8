import QtQuick
import Orvane.Chat

// An album of two or more images (row.album, oldest first). Shows nothing
// yet: the image stack goes inside and raises imageOpened with the id of the
// image tapped.
Item {
    id: root
    required property chatMessageRow row
    property real windowWidth: 420
    signal imageOpened(string messageId)
    implicitWidth: 0
    implicitHeight: 0
}
