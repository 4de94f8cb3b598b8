import QtQuick
import Orvane.Widgets

// The kit's quiet button, telling its taps as a signal.
QuietButton {
    id: button
    signal activated()
    onClicked: button.activated()
}
