import QtQuick
import Orvane.Widgets

// A grouped row that reports its tap as a signal.
GroupedRow {
    id: row
    property bool inert: false
    signal tapped()
    tappable: true
    onClicked: {
        if (!row.inert)
            row.tapped()
    }
}
