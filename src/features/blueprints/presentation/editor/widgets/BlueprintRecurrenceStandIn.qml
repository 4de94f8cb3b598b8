import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Schedules

// A minimal stand-in for the schedules module's recurrence section, until it
// lands there: the automatic-publication switch (or, for an existing
// schedule, its "启用" switch) and the rule's description.
GroupedSection {
    id: root
    property RecurrenceSectionController controller: null
    header: "发布方式"

    GroupedRow {
        objectName: "recurrence-toggle"
        title: "按周期自动发布"
        subtitle: root.controller ? (root.controller.recurring ? root.controller.ruleDescription : root.controller.offHint) : ""
        Switch {
            objectName: "recurrence-switch"
            visible: root.controller ? root.controller.recurringSwitchShown : false
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            checked: root.controller ? root.controller.recurring : false
            activeFocusOnTab: true
            Accessible.name: "按周期自动发布"
            onToggled: if (root.controller) root.controller.setRecurring(checked)
        }
    }
    GroupedRow {
        visible: root.controller ? root.controller.recurring && root.controller.editingSchedule : false
        title: "启用"
        subtitle: root.controller && root.controller.scheduleEnabled ? "到点自动发布" : "已暂停，不会发布"
        Switch {
            objectName: "schedule-enabled"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            checked: root.controller ? root.controller.scheduleEnabled : true
            activeFocusOnTab: true
            Accessible.name: "启用"
            onToggled: if (root.controller) root.controller.setScheduleEnabled(checked)
        }
    }
}
