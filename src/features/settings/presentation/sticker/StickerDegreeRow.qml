pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A 0 … 359 slider with the stored whole number and "°" on its right.
Row {
    id: row
    property int value: 0
    property string accessibleName: ""
    signal moved(real value)
    spacing: 8
    StickerSlider {
        objectName: row.objectName + "-slider"
        width: row.width - valueText.width - row.spacing
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: 359
        value: row.value
        accessibleName: row.accessibleName
        onMoved: (value) => row.moved(value)
    }
    KitText {
        id: valueText
        width: 44
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.value + "°"
        color: Tokens.palette.textSecondary
        font: Tokens.numberFont(13, 600)
    }
}
