import QtQuick
import Orvane.Chat
import Orvane.Previews

// The preview card of a text's first web link (url), under the text; a tap
// raises linkTapped with the message's own link.
Item {
    id: root
    property string url: ""
    property bool mine: false
    signal linkTapped(string link)
    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight > 0 ? card.implicitHeight + 8 : 0

    LinkPreviewCard {
        id: card
        y: 8
        url: root.url
        own: root.mine
        onOpened: function (link) { root.linkTapped(link) }
    }
}
