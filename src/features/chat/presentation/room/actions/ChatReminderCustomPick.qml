pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The custom date and time of a message reminder: first the day (today to
// 1 January five years on), then the hour and minute on a 24-hour clock,
// both starting an hour from now. Cancelling at either step creates nothing.
OrvanePopover {
    id: root
    objectName: "quick-reminder-custom-pick"
    property QuickReminderController reminder: null
    property int step: 0 // 0: the day, 1: the time

    function begin() {
        if (!root.reminder || !root.reminder.beginCustomPick())
            return
        root.step = 0
        days.currentIndex = root.reminder.customStartDay
        hours.currentIndex = root.reminder.customStartHour
        minutes.currentIndex = root.reminder.customStartMinute
        root.open()
    }
    function confirm() {
        if (root.step === 0) {
            root.step = 1
            hours.forceActiveFocus()
            return
        }
        if (root.reminder)
            root.reminder.chooseCustom(days.currentIndex, hours.currentIndex, minutes.currentIndex)
        root.close()
    }

    parent: T.Overlay.overlay
    width: 320
    onOpened: days.forceActiveFocus()

    component Digit: KitText {
        required property int modelData
        text: (modelData < 10 ? "0" : "") + modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Tokens.palette.textPrimary
        font: Tokens.numberFont(20, 500)
    }

    Column {
        width: root.availableWidth
        spacing: 14
        KitText {
            text: root.step === 0 ? "选择日期" : "选择时间"
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(16, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Tumbler {
            id: days
            objectName: "quick-reminder-custom-day"
            visible: root.step === 0
            width: parent.width
            model: root.reminder ? root.reminder.customDayCount : 0
            visibleItemCount: 5
            activeFocusOnTab: root.step === 0
            Accessible.name: "日期"
            Keys.onReturnPressed: root.confirm()
            delegate: KitText {
                required property int modelData
                text: root.reminder ? root.reminder.customDayLabel(modelData) : ""
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(17, 500)
            }
        }
        Row {
            visible: root.step === 1
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Tumbler {
                id: hours
                objectName: "quick-reminder-custom-hour"
                model: 24
                visibleItemCount: 5
                activeFocusOnTab: root.step === 1
                Accessible.name: "小时"
                Keys.onReturnPressed: root.confirm()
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
                objectName: "quick-reminder-custom-minute"
                model: 60
                visibleItemCount: 5
                activeFocusOnTab: root.step === 1
                Accessible.name: "分钟"
                Keys.onReturnPressed: root.confirm()
                delegate: Digit {}
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            QuietButton {
                objectName: "quick-reminder-custom-cancel"
                text: "取消"
                onClicked: root.close()
            }
            InkButton {
                objectName: "quick-reminder-custom-confirm"
                text: root.step === 0 ? "下一步" : "确定"
                buttonHeight: 40
                onClicked: root.confirm()
            }
        }
    }
}
