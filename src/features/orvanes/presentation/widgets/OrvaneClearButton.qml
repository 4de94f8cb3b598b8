import QtQuick
import Orvane.Widgets

// The round clear button of a search field; its label is its tooltip.
CircleIconButton {
    id: button
    signal cleared()
    diameter: 32
    icon: "close"
    label: "清空"
    onClicked: button.cleared()
}
