pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets

// The time of day on a 24-hour clock, whatever the system's setting.
// Cancelling changes nothing.
OrvanePopover {
    id: root
    signal picked(int hour, int minute)

    function openAt(hour: int, minute: int) {
        hours.currentIndex = hour
        minutes.currentIndex = minute
        root.open()
    }

    width: 300

    Column {
        spacing: 14
        KitText {
            text: "发布时刻"
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(16, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Tumbler {
                id: hours
                objectName: "time-picker-hour"
                model: 24
                visibleItemCount: 5
                activeFocusOnTab: true
                Accessible.name: "小时"
                delegate: KitText {
                    required property int modelData
                    text: (modelData < 10 ? "0" : "") + modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Tokens.palette.textPrimary
                    font: Tokens.numberFont(20, 500)
                }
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
                delegate: KitText {
                    required property int modelData
                    text: (modelData < 10 ? "0" : "") + modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Tokens.palette.textPrimary
                    font: Tokens.numberFont(20, 500)
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            QuietButton {
                objectName: "time-picker-cancel"
                text: "取消"
                onClicked: root.close()
            }
            InkButton {
                objectName: "time-picker-confirm"
                text: "确定"
                buttonHeight: 40
                onClicked: {
                    root.picked(hours.currentIndex, minutes.currentIndex)
                    root.close()
                }
            }
        }
    }
}
