import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets

// The round clear button of a search field, with its tooltip.
CircleIconButton {
    id: button
    signal cleared()
    diameter: 32
    icon: "close"
    label: "清空"
    ToolTip.visible: button.hovered
    ToolTip.text: "清空"
    pressAction: function () { button.cleared() }
}
