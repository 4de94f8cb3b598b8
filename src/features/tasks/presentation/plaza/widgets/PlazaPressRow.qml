import QtQuick
import Orvane.Widgets

// A pressable row; tappable only when `tappable` holds.
Pressable {
    id: row
    signal activated()
    tappable: false
    onClicked: row.activated()
}
