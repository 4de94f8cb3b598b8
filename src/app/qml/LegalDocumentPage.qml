pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A legal document over the whole window: a back row, the title with its
// updated-at line and the body as plain text.
Item {
    id: page
    objectName: "legal-document-page"
    property OrvaneRoute route: null
    property string documentId: ""
    property string title: ""
    property string subtitle: ""
    property string body: ""

    Keys.onEscapePressed: function (event) {
        event.accepted = true
        if (page.route && page.route.navigator)
            page.route.navigator.maybePop()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: Math.max(24, (scroller.width - width) / 2)
            y: 24
            width: Math.min(720, scroller.width - 48)
            spacing: 16
            VurireBackRow {}
            VurirePageTitle {
                width: parent.width
                title: page.title
                subtitle: page.subtitle
                compact: true
            }
            Text {
                objectName: "legal-document-body"
                width: parent.width
                text: page.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textSecondary
                font.pixelSize: 14
                lineHeight: 1.5
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
