pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets

// The time picker: the hour and the minute on a 24-hour clock, whatever the
// system's setting. It closes with the minutes of the day on "确定" or
// Enter, and without a decision on "取消", Escape or a tap beside the card.
OrvaneModalRoute {
    id: route
    property string title: "选择时间"
    property int hour: 0
    property int minute: 0

    readonly property real shown: KitRules.curve("entrance", position)

    barrierLabel: route.title
    objectName: "orvane-time-picker"

    function pick() {
        route.close(hours.currentIndex * 60 + minutes.currentIndex)
    }

    Component.onCompleted: {
        // Placed at once: the wheels open at the time given, without turning there.
        PickerWheels.centre(hours, route.hour)
        PickerWheels.centre(minutes, route.minute)
        hours.forceActiveFocus()
    }

    component Digit: KitText {
        required property int modelData
        text: (modelData < 10 ? "0" : "") + modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Tokens.palette.textPrimary
        font: Tokens.numberFont(20, 500)
    }

    MouseArea {
        objectName: "time-picker-barrier"
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: route.barrierLabel
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.34 * route.position
        }
    }

    Item {
        id: card
        objectName: "time-picker-card"
        width: Math.min(300, route.width - 32)
        height: column.implicitHeight
        x: (route.width - width) / 2
        y: (route.height - height) / 2
        opacity: Math.min(1, route.shown)
        scale: 0.96 + 0.04 * route.shown

        CardShadowBox {
            anchors.fill: parent
            radius: 24
            strength: Tokens.isDark ? 4 : 1.5
        }
        ContinuousRect {
            anchors.fill: parent
            radius: 24
            color: Tokens.palette.elevated
        }
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            x: 18
            width: parent.width - 36
            topPadding: 20
            bottomPadding: 16
            spacing: 14

            KitText {
                width: parent.width
                text: route.title
                elide: Text.ElideRight
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(17, 700)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item {
                width: parent.width
                height: hours.height
                RoundRect {
                    // The band the chosen hour and minute sit in.
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 40
                    radius: 12
                    color: Tokens.palette.fill
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    Tumbler {
                        id: hours
                        objectName: "time-picker-hour"
                        model: 24
                        visibleItemCount: 5
                        activeFocusOnTab: true
                        Accessible.name: "小时"
                        Keys.onReturnPressed: route.pick()
                        Keys.onEnterPressed: route.pick()
                        delegate: Digit {}
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: ":"
                        color: Tokens.palette.textPrimary
                        font: Tokens.numberFont(20, 600)
                    }
                    Tumbler {
                        id: minutes
                        objectName: "time-picker-minute"
                        model: 60
                        visibleItemCount: 5
                        activeFocusOnTab: true
                        Accessible.name: "分钟"
                        Keys.onReturnPressed: route.pick()
                        Keys.onEnterPressed: route.pick()
                        delegate: Digit {}
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                QuietButton {
                    objectName: "time-picker-cancel"
                    text: "取消"
                    onClicked: route.dismiss()
                }
                InkButton {
                    objectName: "time-picker-confirm"
                    text: "确定"
                    buttonHeight: 40
                    onClicked: route.pick()
                }
            }
        }
    }
}
