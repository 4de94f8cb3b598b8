pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "添加消息提醒": the suggested title, four quick times and a custom date and
// time; a chosen time creates the reminder and closes the sheet with its id.
VurireSheet {
    id: sheet
    objectName: "chat-quick-reminder-sheet"
    property QuickReminderController reminder: null

    title: "添加消息提醒"
    note: sheet.reminder ? sheet.reminder.header : ""
    leading: Component {
        // An alarm with a plus on the accent's tint.
        RoundRect {
            implicitWidth: 40
            implicitHeight: 40
            radius: 12
            color: Tokens.palette.accentSoft
            KitIcon {
                anchors.centerIn: parent
                name: "alarm"
                size: 20
                color: Tokens.palette.accent
            }
            RoundRect {
                x: parent.width - width - 4
                y: 4
                width: 14
                height: 14
                radius: 7
                color: Tokens.palette.accent
                KitIcon {
                    anchors.centerIn: parent
                    name: "plus"
                    size: 10
                    color: Tokens.palette.onAccent
                }
            }
        }
    }

    Connections {
        target: sheet.reminder
        function onReminderCreated(reminderId: string) {
            if (sheet.route)
                sheet.route.close(reminderId)
        }
    }

    body: Component {
        Item {
            id: reminderBody
            readonly property QuickReminderController reminder: sheet.reminder
            readonly property bool busy: !!reminderBody.reminder && reminderBody.reminder.submitting.busy
            implicitHeight: column.implicitHeight + 20

            Column {
                id: column
                x: 16
                width: reminderBody.width - 32
                spacing: 12

                OrvaneTextField {
                    id: titleField
                    objectName: "quick-reminder-title"
                    width: column.width
                    height: 44
                    surface: "fill"
                    placeholderText: "提醒内容"
                    maximumLength: 200
                    text: reminderBody.reminder ? reminderBody.reminder.title : ""
                    onTextEdited: {
                        if (reminderBody.reminder)
                            reminderBody.reminder.title = titleField.text
                    }
                }
                Grid {
                    id: presets
                    width: column.width
                    columns: 2
                    columnSpacing: 10
                    rowSpacing: 10
                    Repeater {
                        model: reminderBody.reminder ? reminderBody.reminder.presets : null
                        delegate: Item {
                            id: preset
                            required property int index
                            required property string label
                            required property string timeText
                            width: (presets.width - 10) / 2
                            height: 64
                            function choose() {
                                if (reminderBody.reminder && !reminderBody.busy)
                                    reminderBody.reminder.choosePreset(preset.index)
                            }
                            PaperCard {
                                objectName: "quick-reminder-preset-" + preset.index
                                anchors.fill: parent
                                padding: 12
                                enabled: !reminderBody.busy
                                opacity: enabled ? 1 : 0.6
                                label: preset.label + " " + preset.timeText
                                activeFocusOnTab: true
                                Keys.onReturnPressed: preset.choose()
                                Keys.onSpacePressed: preset.choose()
                                tappable: true
                                onClicked: preset.choose()
                                Row {
                                    spacing: 10
                                    KitIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "clock"
                                        size: 18
                                        color: Tokens.palette.accent
                                    }
                                    Column {
                                        spacing: 2
                                        KitText {
                                            text: preset.label
                                            maximumLineCount: 1
                                            color: Tokens.palette.textPrimary
                                            font: Tokens.labelFont(14, 600)
                                        }
                                        KitText {
                                            text: preset.timeText
                                            maximumLineCount: 1
                                            color: Tokens.palette.textTertiary
                                            font: Tokens.labelFont(12, 500)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                PaperCard {
                    id: customButton
                    objectName: "quick-reminder-custom"
                    width: column.width
                    height: 52
                    padding: 14
                    enabled: !reminderBody.busy
                    opacity: enabled ? 1 : 0.6
                    label: "自定义日期与时间"
                    activeFocusOnTab: true
                    tappable: true
                    onClicked: reminderBody.beginCustomPick()
                    Row {
                        spacing: 10
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "calendar"
                            size: 18
                            color: Tokens.palette.accent
                        }
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: customButton.label
                            maximumLineCount: 1
                            color: Tokens.palette.textPrimary
                            font: Tokens.labelFont(14, 600)
                        }
                    }
                }
            }
            // The custom pick: the day first, then the hour and minute. Either
            // picker cancelled, or the sheet gone meanwhile, creates nothing.
            property calendarDay pickedDay
            function beginCustomPick() {
                titleField.focus = false
                if (reminderBody.reminder && reminderBody.reminder.beginCustomPick())
                    datePicker.open(reminderBody, reminderBody.reminder.customFirst,
                                    reminderBody.reminder.customLast, reminderBody.reminder.customStartDay)
            }
            OrvaneDatePicker {
                id: datePicker
                onPicked: (day) => {
                    if (!reminderBody.reminder)
                        return
                    reminderBody.pickedDay = day
                    timePicker.open(reminderBody, reminderBody.reminder.customStartHour,
                                    reminderBody.reminder.customStartMinute)
                }
            }
            OrvaneTimePicker {
                id: timePicker
                onPicked: (hour, minute) => {
                    if (reminderBody.reminder)
                        reminderBody.reminder.chooseCustom(reminderBody.pickedDay, hour, minute)
                }
            }
        }
    }
}
