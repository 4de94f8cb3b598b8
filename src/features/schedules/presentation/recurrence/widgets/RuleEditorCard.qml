pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// "什么时候发布": the rule type, the day pickers of the type, the time of
// day and the rule's sentence.
PaperCard {
    id: root
    required property RecurrenceSectionController controller
    signal pickTime()

    readonly property int kind: root.controller.ruleKind
    readonly property real pickerWidth: root.width - 2 * root.padding
    readonly property real weekCell: Math.floor(Math.max(36, Math.min(52, (root.pickerWidth - 36) / 7)))
    readonly property real dayCell: Math.floor(Math.max(34, Math.min(52, (root.pickerWidth - 36) / 7)))


    Column {
        id: body
        width: root.pickerWidth
        spacing: 12

        KitText {
            text: "什么时候发布"
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(15, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        VurireOptionGrid {
            width: parent.width
            columns: 2
            options: root.controller.ruleTypeOptions
            selected: root.controller.ruleType
            onActivated: function (value) { root.controller.chooseType(value) }
        }

        // Weekly: several weekdays.
        Flow {
            visible: root.kind === RecurrenceSectionController.RuleKind.weekly
            width: parent.width
            spacing: 6
            Repeater {
                model: 7
                DayChoice {
                    required property int index
                    objectName: "rule-weekday-" + (index + 1)
                    width: root.weekCell
                    text: "周" + root.controller.weekdayName(index + 1)
                    selected: root.controller.maskHas(root.controller.weekdayMask, index + 1)
                    onTapped: root.controller.toggleWeekday(index + 1)
                }
            }
        }

        // Month day: 1 … 31 and the last day.
        Column {
            visible: root.kind === RecurrenceSectionController.RuleKind.monthlyDay
            width: parent.width
            spacing: 6
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: 31
                    DayChoice {
                        required property int index
                        objectName: "rule-day-" + (index + 1)
                        width: root.dayCell
                        text: "" + (index + 1)
                        selected: root.controller.maskHas(root.controller.dayMask, index)
                        onTapped: root.controller.toggleDay(index + 1)
                    }
                }
            }
            DayChoice {
                objectName: "rule-day-last"
                compact: false
                text: "每月最后一天"
                selected: root.controller.lastDaySelected
                onTapped: root.controller.toggleDay(-1)
            }
            KitText {
                visible: root.controller.dayHintShown
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: 3
                text: "无该日期的月份将跳过，月底可选「每月最后一天」。"
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 400)
                Accessible.name: text
            }
        }

        // Nth weekday: which one, then exactly one weekday.
        Column {
            visible: root.kind === RecurrenceSectionController.RuleKind.monthlyNthWeekday
            width: parent.width
            spacing: 8
            VurireOptionGrid {
                width: parent.width
                columns: 3
                options: root.controller.nthOptions
                selected: root.controller.nth
                onActivated: function (value) { root.controller.chooseNth(value) }
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: 7
                    DayChoice {
                        required property int index
                        objectName: "rule-nth-weekday-" + (index + 1)
                        width: root.weekCell
                        text: "周" + root.controller.weekdayName(index + 1)
                        selected: root.controller.weekday === index + 1
                        onTapped: root.controller.chooseWeekday(index + 1)
                    }
                }
            }
        }

        Pressable {
            objectName: "rule-time"
            width: parent.width
            height: 52
            shape: "rounded"
            radius: 12
            label: "发布时刻 " + root.controller.ruleTime
            onClicked: root.pickTime()
            RoundRect {
                anchors.fill: parent
                radius: 12
                color: Tokens.palette.fill
                KitIcon {
                    id: clock
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "clock"
                    size: 18
                    color: Tokens.palette.textSecondary
                }
                KitText {
                    anchors.left: clock.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "发布时刻"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(14, 500)
                }
                KitText {
                    anchors.right: chevron.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.ruleTime
                    color: Tokens.palette.textPrimary
                    font: Tokens.numberFont(22, 600)
                }
                KitIcon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 16
                    color: Tokens.palette.textTertiary
                }
            }
        }

        KitText {
            objectName: "rule-sentence"
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 3
            text: root.controller.ruleSentence
            color: root.controller.ruleValid ? Tokens.palette.accent : Tokens.palette.danger
            font: Tokens.labelFont(13, 500)
            Accessible.name: text
        }
    }
}
