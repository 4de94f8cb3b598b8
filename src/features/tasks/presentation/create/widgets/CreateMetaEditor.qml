import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// The header part of the create page: title and description, then the
// settings rows (assignees, urgency, visibility, editing rights, blueprint).
Column {
    id: root
    property CreateTaskController controller: null
    // The title takes the focus, except on an edited schedule.
    property bool focusTitle: true
    signal assigneesRequested()
    signal blueprintRequested()
    spacing: 14

    // The fields take the form's text when it arrives and when a blueprint replaces it.
    function fill() {
        if (!root.controller)
            return
        titleField.setText(root.controller.title)
        descriptionField.setText(root.controller.description)
    }
    onControllerChanged: root.fill()
    Component.onCompleted: root.fill()
    Connections {
        target: root.controller
        function onFieldsReset() { root.fill() }
    }

    V2EditorCard {
        width: root.width
        Column {
            width: parent.width
            spacing: 12
            V2EditorField {
                id: titleField
                objectName: "create-task-title"
                width: parent.width
                label: "标题"
                hint: "例如：周五设备例行检查"
                maxLines: 2
                autofocus: root.focusTitle
                errorText: root.controller ? root.controller.titleError : ""
                onEdited: function (text) { if (root.controller) root.controller.title = text }
            }
            V2EditorField {
                id: descriptionField
                objectName: "create-task-description"
                width: parent.width
                label: "说明（可选）"
                hint: "给同伴的背景信息"
                maxLines: 4
                onEdited: function (text) { if (root.controller) root.controller.description = text }
            }
        }
    }

    GroupedSection {
        width: root.width
        GroupedRow {
            visible: root.controller ? root.controller.membersLoading : true
            title: "指派给"
            KitSpinner { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18 }
        }
        Item {
            objectName: "create-task-members-error"
            visible: root.controller ? !root.controller.membersLoading && root.controller.membersError !== "" : false
            width: parent ? parent.width : 300
            height: 54
            Text {
                x: 14
                width: parent.width - retry.width - 40
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller ? root.controller.membersError : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Tokens.palette.danger
                font.pixelSize: 14
            }
            V2EditorSoftButton {
                id: retry
                objectName: "create-task-members-retry"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                label: "重试"
                onTriggered: if (root.controller) root.controller.retryMembers()
            }
        }
        GroupedRow {
            objectName: "create-task-assignees"
            visible: root.controller ? !root.controller.membersLoading && root.controller.membersError === "" : false
            title: "指派给"
            value: root.controller ? root.controller.assigneeValue : ""
            subtitle: root.controller ? root.controller.assigneeNames : ""
            tappable: true
            onClicked: root.assigneesRequested()
        }
        GroupedRow {
            title: "紧急"
            OrvaneSwitch {
                objectName: "create-task-urgent"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller ? root.controller.urgent : false
                activeFocusOnTab: true
                Accessible.name: "紧急"
                onToggled: if (root.controller) root.controller.urgent = checked
            }
        }
        GroupedRow {
            visible: root.controller ? root.controller.privateShown : false
            title: "仅参与者可见"
            OrvaneSwitch {
                objectName: "create-task-private"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller ? root.controller.privateTask : false
                activeFocusOnTab: true
                Accessible.name: "仅参与者可见"
                onToggled: if (root.controller) root.controller.privateTask = checked
            }
        }
        GroupedRow {
            title: "允许他人编辑"
            OrvaneSwitch {
                objectName: "create-task-allow-edit"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller ? root.controller.allowOthersEdit : false
                activeFocusOnTab: true
                Accessible.name: "允许他人编辑"
                onToggled: if (root.controller) root.controller.allowOthersEdit = checked
            }
        }
        GroupedRow {
            objectName: "create-task-blueprint"
            visible: root.controller ? !root.controller.isDirect : false
            title: "套用蓝图"
            value: root.controller ? root.controller.blueprintValue : ""
            tappable: true
            onClicked: root.blueprintRequested()
        }
    }
}
