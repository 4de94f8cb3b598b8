import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// The header column of the edit page: the warnings, title and description,
// the settings rows (assignees, priority, source) and the note on confirmations.
Column {
    id: root
    property TaskEditController controller: null
    signal assigneesRequested()
    spacing: 14

    // The fields take the task's text when it arrives and after a save.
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
    // The first value arrives after the page is made.
    readonly property bool ready: root.controller ? root.controller.ready : false
    onReadyChanged: root.fill()

    V2EditorWarning {
        objectName: "task-edit-conflict"
        visible: root.controller ? root.controller.conflictNotice !== "" : false
        width: root.width
        tone: "danger"
        message: root.controller ? root.controller.conflictNotice : ""
    }
    V2EditorWarning {
        objectName: "task-edit-frozen"
        visible: root.controller ? root.controller.frozenNotice !== "" : false
        width: root.width
        tone: "danger"
        message: root.controller ? root.controller.frozenNotice : ""
    }

    V2EditorCard {
        width: root.width
        Column {
            width: parent.width
            spacing: 12
            V2EditorField {
                id: titleField
                objectName: "edit-task-title"
                width: parent.width
                label: "标题"
                hint: "任务标题"
                maxLines: 1
                fieldEnabled: root.controller ? root.controller.canEditTasks : false
                onEdited: function (text) { if (root.controller) root.controller.title = text }
            }
            V2EditorField {
                id: descriptionField
                objectName: "edit-task-description"
                width: parent.width
                label: "说明"
                hint: "给同伴的背景信息"
                maxLines: 4
                fieldEnabled: root.controller ? root.controller.canEditTasks : false
                onEdited: function (text) { if (root.controller) root.controller.description = text }
            }
            Item {
                id: dirtyNote
                readonly property bool shown: root.controller ? root.controller.headerDirty : false
                width: parent.width
                height: dirtyNote.shown ? noteText.implicitHeight : 0
                clip: true
                Behavior on height { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                Text {
                    id: noteText
                    objectName: "task-edit-dirty-note"
                    width: parent.width
                    opacity: dirtyNote.shown ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 160 } }
                    text: "有未保存的修改，点底部「保存修改」生效。"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tokens.palette.warning
                    font.pixelSize: 13
                }
            }
        }
    }

    GroupedSection {
        width: root.width
        header: "设置"
        GroupedRow {
            visible: root.controller ? root.controller.membersLoading : true
            title: "指派给"
            icon: "at"
            KitSpinner { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18 }
        }
        Item {
            objectName: "task-edit-members-error"
            visible: root.controller ? !root.controller.membersLoading && root.controller.membersError !== "" : false
            width: parent ? parent.width : 300
            height: 54
            Text {
                x: 14
                width: parent.width - retry.width - 40
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller ? "指派给：" + root.controller.membersError : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Tokens.palette.danger
                font.pixelSize: 14
            }
            V2EditorSoftButton {
                id: retry
                objectName: "task-edit-members-retry"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                label: "重试"
                onTriggered: if (root.controller) root.controller.retryMembers()
            }
        }
        GroupedRow {
            objectName: "task-edit-assignees"
            visible: root.controller ? !root.controller.membersLoading && root.controller.membersError === "" : false
            title: "指派给"
            icon: "at"
            value: root.controller ? root.controller.assigneeValue : ""
            subtitle: root.controller ? root.controller.assigneeSubtitle : ""
            tappable: root.controller && root.controller.canChangeAssignees && !root.controller.busy
            onClicked: root.assigneesRequested()
        }
        GroupedRow {
            objectName: "task-edit-priority"
            title: "优先级"
            icon: "info"
            iconColor: root.controller && root.controller.urgent ? Tokens.palette.danger : "transparent"
            value: root.controller ? root.controller.priorityLabel : ""
        }
        GroupedRow {
            objectName: "task-edit-source"
            title: "来源"
            icon: "book"
            value: root.controller ? root.controller.sourceLabel : ""
        }
    }

    V2EditorWarning {
        width: root.width
        tone: "warning"
        message: "修改条目内容后，旧确认会失效并需重新确认。"
    }
}
