import QtQuick
import Orvane.Widgets

// The kit's circle icon button, telling its taps as a signal.
CircleIconButton {
    id: button
    signal activated()
    onClicked: button.activated()
}
