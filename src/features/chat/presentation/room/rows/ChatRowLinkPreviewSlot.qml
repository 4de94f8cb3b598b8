import QtQuick
import Orvane.Chat

// The preview card of a text's first web link (url), under the text. Shows
// nothing yet: the link preview card goes inside and raises linkTapped.
Item {
    id: root
    property string url: ""
    property bool mine: false
    signal linkTapped(string link)
    implicitWidth: 0
    implicitHeight: 0
}
