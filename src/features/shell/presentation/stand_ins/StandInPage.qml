pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets

// The frame of the pages that later parts of the client replace: a back
// row on pushed pages, the title and what the page holds so far.
Item {
    id: page
    property OrvaneRoute route: null
    property string title: ""
    property string subtitle: ""
    // Pages pushed into a pane have a back row; tab masters do not.
    property bool pushed: true
    default property alias content: body.data
    Column {
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        VurireBackRow {
            visible: page.pushed
        }
        VurirePageTitle {
            width: parent.width
            title: page.title
            subtitle: page.subtitle
            compact: true
        }
        Column {
            id: body
            width: parent.width
            spacing: 12
        }
    }
}
