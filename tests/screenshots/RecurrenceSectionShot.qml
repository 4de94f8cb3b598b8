pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Schedules

// Two recurrence sections as their hosts show them: an existing weekly
// schedule with its recent runs, and a new schedule on month days.
Flickable {
    id: page
    required property RecurrenceSectionController existing
    required property RecurrenceSectionController fresh
    readonly property bool wide: width >= 920
    contentWidth: width
    contentHeight: grid.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "发布方式"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }

    Grid {
        id: grid
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        columns: page.wide ? 2 : 1
        columnSpacing: 24
        rowSpacing: 24
        readonly property real cellWidth: page.wide ? 420 : Math.min(560, page.width - 32)
        RecurrenceSection {
            width: grid.cellWidth
            controller: page.existing
        }
        RecurrenceSection {
            width: grid.cellWidth
            controller: page.fresh
        }
    }
}
