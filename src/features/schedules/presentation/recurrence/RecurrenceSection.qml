pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// "发布方式": automatic publication, the "启用" switch of an existing
// schedule, the rule card, the preview of the next run times and the recent
// runs. The hosting page owns the controller.
Column {
    id: root
    required property RecurrenceSectionController controller
    readonly property bool on: root.controller.recurring

    width: parent ? parent.width : 360
    spacing: 0

    GroupedSection {
        width: root.width
        header: "发布方式"
        GroupedRow {
            objectName: "recurrence-toggle"
            title: "按周期自动发布"
            subtitle: root.controller.toggleSubtitle
            icon: "refresh"
            iconColor: root.on ? Tokens.palette.accent : Tokens.palette.textTertiary
            iconTile: root.on ? Tokens.palette.accentSoft : Qt.rgba(0, 0, 0, 0)
            OrvaneSwitch {
                objectName: "recurrence-switch"
                visible: root.controller.recurringSwitchShown
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.on
                activeFocusOnTab: true
                Accessible.name: "按周期自动发布"
                onToggled: root.controller.setRecurring(checked)
            }
        }
        GroupedRow {
            visible: root.on && root.controller.editingSchedule
            title: "启用"
            subtitle: root.controller.enabledSubtitle
            icon: "clock"
            iconColor: Tokens.palette.textSecondary
            OrvaneSwitch {
                objectName: "schedule-enabled"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller.scheduleEnabled
                activeFocusOnTab: true
                Accessible.name: "启用"
                onToggled: root.controller.setScheduleEnabled(checked)
            }
        }
    }

    KitText {
        objectName: "recurrence-paused"
        visible: text !== ""
        width: root.width
        topPadding: 8
        text: root.controller.pausedNotice
        wrapMode: Text.Wrap
        maximumLineCount: 4
        lineHeight: 1.5
        color: Tokens.palette.warning
        font.pixelSize: 13
        font.weight: 500
        Accessible.name: text
    }

    Item { visible: root.on; width: 1; height: 12 }
    RuleEditorCard {
        visible: root.on
        width: root.width
        controller: root.controller
        onPickTime: timePicker.open(root, root.controller.ruleHour, root.controller.ruleMinute)
    }
    Item { visible: root.on; width: 1; height: 12 }
    PreviewCard {
        visible: root.on
        width: root.width
        controller: root.controller
    }

    Column {
        visible: root.controller.editingSchedule
        width: root.width
        spacing: 8
        topPadding: 18
        VurireSectionTitle {
            width: parent.width
            title: "最近发布"
            Accessible.role: Accessible.Heading
            Accessible.name: "最近发布"
        }
        Item {
            visible: root.controller.runsState === RecurrenceSectionController.RunsState.loading
            width: parent.width
            height: visible ? spinner.height + 32 : 0
            KitSpinner {
                id: spinner
                objectName: "recurrence-runs-loading"
                anchors.centerIn: parent
                width: 20
                height: 20
                color: Tokens.palette.accent
            }
        }
        KitText {
            objectName: "recurrence-runs-empty"
            visible: root.controller.runsState === RecurrenceSectionController.RunsState.empty
            width: parent.width
            text: "还没有发布记录。"
            color: Tokens.palette.textTertiary
            font.pixelSize: 13
            font.weight: 400
            Accessible.name: text
        }
        KitText {
            objectName: "recurrence-runs-failed"
            visible: root.controller.runsState === RecurrenceSectionController.RunsState.failed
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 3
            text: root.controller.runsFailure
            color: Tokens.palette.danger
            font.pixelSize: 13
            font.weight: 400
            Accessible.name: text
        }
        GroupedSection {
            visible: root.controller.runsState === RecurrenceSectionController.RunsState.list
            width: parent.width
            Repeater {
                model: root.controller.runs
                delegate: GroupedRow {
                    required property string occurrenceLabel
                    required property string statusLabel
                    required property int tone
                    required property int index
                    objectName: "recurrence-run-" + index
                    title: occurrenceLabel
                    subtitle: statusLabel
                    icon: tone === RecurrenceSectionController.RunTone.publishedRun ? "check-circle"
                        : (tone === RecurrenceSectionController.RunTone.skippedRun ? "blocked" : "info")
                    iconColor: tone === RecurrenceSectionController.RunTone.publishedRun ? Tokens.palette.success
                             : (tone === RecurrenceSectionController.RunTone.failedRun ? Tokens.palette.danger
                                                                                       : Tokens.palette.textTertiary)
                    Accessible.name: title + " " + subtitle
                }
            }
        }
    }

    OrvaneTimePicker {
        id: timePicker
        title: "发布时刻"
        onPicked: function (hour, minute) { root.controller.setTime(hour, minute) }
    }
}
