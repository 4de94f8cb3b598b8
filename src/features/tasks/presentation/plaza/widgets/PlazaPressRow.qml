import QtQuick
import Orvane.Widgets

// A pressable row; tappable only when `tappable` holds.
Pressable {
    id: row
    property bool tappable: false
    signal activated()
    action: row.tappable ? function () { row.activated() } : null
}
