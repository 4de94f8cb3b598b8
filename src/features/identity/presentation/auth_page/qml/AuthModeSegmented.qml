pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// The switch between 登录 and 注册: a track with a sliding thumb.
RoundRect {
    id: root

    property bool registerMode: false
    signal picked(bool registerMode)

    readonly property real segmentWidth: ((width > 0 ? width : 320) - 8) / 2

    implicitWidth: 320
    implicitHeight: 44
    radius: 14
    color: Tokens.palette.fill

    RoundRect {
        id: thumb
        x: 4 + (root.registerMode ? root.segmentWidth : 0)
        y: 4
        width: root.segmentWidth
        height: 36
        radius: 11
        color: Tokens.palette.card
        Behavior on x {
            enabled: AmbientMotion.accents
            NumberAnimation {
                duration: 260
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
            }
        }
    }

    component Segment: Item {
        id: segment
        required property string label
        required property bool reg
        readonly property bool selected: segment.reg === root.registerMode
        width: root.segmentWidth
        height: 36
        activeFocusOnTab: true
        Accessible.role: Accessible.PageTab
        Accessible.name: segment.label
        Accessible.checked: segment.selected
        Accessible.onPressAction: root.picked(segment.reg)
        Keys.onReturnPressed: root.picked(segment.reg)
        Keys.onSpacePressed: root.picked(segment.reg)
        Keys.onLeftPressed: root.picked(false)
        Keys.onRightPressed: root.picked(true)

        RoundRect {
            anchors.fill: parent
            radius: 11
            color: "transparent"
            border.width: segment.activeFocus ? 2 : 0
            border.color: Tokens.palette.accent
        }
        Text {
            anchors.centerIn: parent
            text: segment.label
            font.pixelSize: 14
            font.weight: segment.selected ? Font.Bold : Font.Medium
            color: segment.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
            textFormat: Text.PlainText
            Behavior on color {
                ColorAnimation { duration: 180 }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.picked(segment.reg)
        }
    }

    Row {
        x: 4
        y: 4
        Segment {
            objectName: "auth-mode-login"
            label: "登录"
            reg: false
        }
        Segment {
            objectName: "auth-mode-register"
            label: "注册"
            reg: true
        }
    }
}
