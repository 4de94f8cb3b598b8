pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.CharacterCards

// A card's cover, filling its box (cropped at the edges), sized by its
// layout. `fallback` shows while the cover loads, when it cannot be loaded
// and when the file does not decode; a new picture replaces the old one only
// once it is decoded.
Item {
    id: root
    property string coverId: ""
    property string coverUrl: ""
    property Component fallback: null
    // Rounded corners over whatever it shows: a ring in `cornerColor` (the
    // colour around the view) whose inner edge is the rounded outline.
    property real cornerRadius: 0
    property color cornerColor: "transparent"

    clip: true

    CharacterCardCoverAccessHandle {
        id: access
    }
    CharacterCardCoverLoader {
        id: loader
        objectName: "character-card-cover-loader"
        access: access.controller
        coverId: root.coverId
        coverUrl: root.coverUrl
    }

    Image {
        id: front
        objectName: "character-card-cover-front"
        anchors.fill: parent
        visible: !loader.showsFallback
        source: loader.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        onStatusChanged: {
            if (front.status === Image.Ready || front.status === Image.Error)
                loader.decoded(front.source, front.status === Image.Ready);
        }
    }
    Image {
        id: next
        anchors.fill: parent
        visible: false
        source: loader.nextSource
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        onStatusChanged: {
            if (next.status === Image.Ready || next.status === Image.Error)
                loader.decoded(next.source, next.status === Image.Ready);
        }
    }
    KitPageHost {
        id: fallbackHost
        objectName: "character-card-cover-fallback"
        anchors.fill: parent
        ready: loader.showsFallback && !!root.fallback
        body: root.fallback
    }
    RoundRect {
        visible: root.cornerRadius > 0
        anchors.fill: parent
        anchors.margins: -root.cornerRadius
        radius: root.cornerRadius * 2
        color: "transparent"
        border.width: root.cornerRadius
        border.color: root.cornerColor
    }
}
