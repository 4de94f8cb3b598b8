import QtQuick
import Orvane.Design
import Orvane.Widgets

// The pop-confirm bubble beside the control that asked: below it in the upper
// 60 % of the window, above it lower down.
OrvaneModalRoute {
    id: route
    property rect anchor: Qt.rect(0, 0, 0, 0)
    property string title: ""
    property string message: ""
    property string confirmLabel: "确定"

    readonly property point placement: KitRules.popconfirmPlacement(width, height, anchor, bubble.height)

    transitionMs: 220
    reverseTransitionMs: 220
    barrierLabel: title
    objectName: "orvane-popconfirm"

    MouseArea {
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: route.title
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.08 * route.position
        }
    }

    OrvaneGlass {
        id: bubble
        objectName: "popconfirm-bubble"
        x: route.placement.x
        y: route.placement.y
        width: 248
        height: bubbleColumn.implicitHeight + 28
        radius: 18
        blur: 14
        opacity: route.position
        scale: 0.92 + 0.08 * KitRules.curve(route.popping ? "easeInCubic" : "entrance", route.position)
        MouseArea {
            anchors.fill: parent
        }
        Column {
            id: bubbleColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
            Row {
                spacing: 8
                width: parent.width
                KitIcon {
                    name: "question"
                    size: 18
                    color: Tokens.palette.warning
                }
                Column {
                    width: parent.width - 26
                    spacing: 4
                    KitText {
                        width: parent.width
                        text: route.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        color: Tokens.palette.textPrimary
                        font: Tokens.labelFont(14.5, 600)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KitText {
                        visible: route.message !== ""
                        width: parent.width
                        text: route.message
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(12.5, 400)
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                QuietButton {
                    text: "取消"
                    buttonHeight: 32
                    onClicked: route.close(false)
                }
                InkButton {
                    text: route.confirmLabel
                    buttonHeight: 32
                    onClicked: route.close(true)
                }
            }
        }
    }
}
