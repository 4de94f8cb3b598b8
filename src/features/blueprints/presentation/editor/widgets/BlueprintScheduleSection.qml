import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Blueprints
import Orvane.Schedules

// The schedule settings of the blueprint, for owners and admins: the
// recurrence section and, while it is on, who the published tasks go to and
// whether they are urgent. Two or more schedules are managed elsewhere.
Column {
    id: root
    required property BlueprintEditorController controller
    signal assigneesRequested()
    spacing: 12

    Text {
        objectName: "blueprint-schedule-notice"
        visible: root.controller.scheduleNotice !== ""
        width: root.width
        text: root.controller.scheduleNotice
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.palette.textSecondary
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    RecurrenceSection {
        objectName: "blueprint-recurrence"
        visible: root.controller.scheduleNotice === ""
        width: root.width
        controller: root.controller.recurrence
    }
    GroupedSection {
        visible: root.controller.scheduleNotice === "" && root.controller.recurring
        width: root.width
        header: "自动发布的任务"
        GroupedRow {
            objectName: "blueprint-schedule-assignees"
            title: "指派给"
            icon: "plus"
            value: root.controller.assigneeValue
            subtitle: root.controller.assigneeNames
            tappable: root.controller.membersLoaded
            onClicked: root.assigneesRequested()
        }
        GroupedRow {
            title: "紧急"
            icon: "info"
            iconColor: root.controller.urgent ? Tokens.palette.danger : Tokens.palette.textSecondary
            subtitle: root.controller.urgent ? "每次发布都通知岚驿所有成员" : "只通知被指派的人"
            OrvaneSwitch {
                id: urgentSwitch
                objectName: "blueprint-schedule-urgent"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller.urgent
                activeFocusOnTab: true
                Accessible.name: "紧急"
                palette.highlight: Tokens.palette.danger
                onToggled: root.controller.urgent = checked
            }
        }
    }
}
