pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets

// The frame of the pages a notification opens before their own feature
// draws them in full: the back row of a pushed page and the title.
FocusScope {
    id: page
    property OrvaneRoute route: null
    property string title: ""
    default property alias content: body.data

    Column {
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        VurireBackRow {}
        VurirePageTitle {
            width: parent.width
            title: page.title
            compact: true
            Accessible.role: Accessible.Heading
            Accessible.name: page.title
        }
        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }
}
