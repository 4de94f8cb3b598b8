pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// A colour panel of the editor: for the text colour (`text`) the field and
// 明度; for the ground the 纯色 / 渐变 bar, the stop bar and 渐变角度 while a
// gradient is on, the field and 明度.
Column {
    id: panelView
    required property StickerEditorController controller
    property bool text: false
    readonly property stickerColorPanel panel: panelView.text ? panelView.controller.textPanel : panelView.controller.groundPanel
    readonly property bool showGradient: !panelView.text && panelView.controller.gradient
    readonly property string prefix: panelView.text ? "sticker-text" : "sticker-ground"
    spacing: 12

    // A pick from the keyboard: the marker moved by (dx, dy) pixels.
    function nudge(dx: real, dy: real) {
        const x = Math.max(0, Math.min(field.width, panelView.panel.hue / 360 * field.width + dx))
        const y = Math.max(0, Math.min(110, (1 - panelView.panel.saturation) * 110 + dy))
        panelView.controller.pointerDown(panelView.text, -2, x, y, field.width)
        panelView.controller.pointerUp(-2)
    }

    StickerSegmentBar {
        id: modeBar
        visible: !panelView.text
        width: parent.width
        count: 2
        accessibleName: "底色样式"
        StickerSegment {
            objectName: "sticker-ground-solid"
            width: modeBar.segmentWidth
            text: "纯色"
            selected: !panelView.controller.gradient
            onClicked: panelView.controller.setGradient(false)
        }
        StickerSegment {
            objectName: "sticker-ground-gradient"
            width: modeBar.segmentWidth
            text: "渐变"
            selected: panelView.controller.gradient
            onClicked: panelView.controller.setGradient(true)
        }
    }
    StickerSegmentBar {
        id: stopBar
        visible: panelView.showGradient
        width: parent.width
        count: 2
        accessibleName: "渐变色标"
        StickerSegment {
            objectName: "sticker-stop-start"
            width: stopBar.segmentWidth
            text: "起点"
            hasSwatch: true
            swatch: panelView.controller.startColor
            selected: !panelView.controller.endStop
            onClicked: panelView.controller.selectStop(false)
        }
        StickerSegment {
            objectName: "sticker-stop-end"
            width: stopBar.segmentWidth
            text: "终点"
            hasSwatch: true
            swatch: panelView.controller.endColor
            selected: panelView.controller.endStop
            onClicked: panelView.controller.selectStop(true)
        }
    }
    StickerColorField {
        id: field
        objectName: panelView.prefix + "-field"
        width: parent.width
        height: 110
        hue: panelView.panel.hue
        saturation: panelView.panel.saturation
        value: panelView.panel.value
        Accessible.role: Accessible.Graphic
        Accessible.name: panelView.text ? "字色" : "底色"
        onPointerPressed: (pointerId, x, y) => panelView.controller.pointerDown(panelView.text, pointerId, x, y, field.width)
        onPointerMoved: (pointerId, x, y) => panelView.controller.pointerMove(panelView.text, pointerId, x, y, field.width)
        onPointerReleased: (pointerId) => panelView.controller.pointerUp(pointerId)
        // The arrows move the marker: hue across, saturation up and down.
        Keys.onLeftPressed: panelView.nudge(-field.width / 36, 0)
        Keys.onRightPressed: panelView.nudge(field.width / 36, 0)
        Keys.onUpPressed: panelView.nudge(0, -11)
        Keys.onDownPressed: panelView.nudge(0, 11)
        RoundRect {
            anchors.fill: parent
            visible: field.activeFocus
            color: "transparent"
            radius: 12
            border.width: 2
            border.color: Tokens.palette.accent
        }
    }
    Column {
        visible: panelView.showGradient
        width: parent.width
        spacing: 4
        KitText {
            text: "渐变角度"
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 500)
        }
        StickerDegreeRow {
            objectName: "sticker-gradient-angle"
            width: parent.width
            value: panelView.controller.gradientAngle
            accessibleName: "渐变角度"
            onMoved: (value) => panelView.controller.setGradientAngle(value)
        }
    }
    Row {
        id: valueRow
        width: parent.width
        spacing: 8
        KitText {
            id: valueLabel
            anchors.verticalCenter: parent.verticalCenter
            text: "明度"
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 500)
        }
        StickerSlider {
            objectName: panelView.prefix + "-value"
            width: valueRow.width - valueLabel.width - valueRow.spacing
            anchors.verticalCenter: parent.verticalCenter
            from: 0
            to: 1
            keyStep: 0.05
            value: panelView.panel.value
            activeColor: panelView.panel.sliderColor
            accessibleName: panelView.panel.valueLabel
            onMoved: (value) => panelView.controller.setValue(panelView.text, value)
        }
    }
}
