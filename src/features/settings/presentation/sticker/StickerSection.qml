pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets

// One titled group of the editor: its content padded by 14.
GroupedSection {
    id: section
    property string title: ""
    default property alias content: inner.data
    header: section.title
    Item {
        width: section.width
        height: inner.implicitHeight + 28
        Column {
            id: inner
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 12
        }
    }
}
