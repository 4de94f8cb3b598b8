pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// The computer, engine and workspace of a new local bridge bot: three
// sections drawn from the page's view; every choice goes to the controller.
Column {
    id: picker
    required property CreateOrvaneBotPageController controller
    required property createBotPageView view
    property bool enabledFlag: true
    // The owner opens this computer's local host console.
    signal consoleRequested()
    spacing: 12

    GroupedSection {
        header: "电脑主机"
        GroupedRow {
            visible: picker.view.hostsLoading
            title: "正在检查在线主机…"
            icon: "hourglass"
        }
        GroupedRow {
            objectName: "create-local-host-offline-notice"
            visible: !picker.view.hostsLoading && !picker.view.hasActiveHost
            title: "无在线电脑主机"
            subtitle: "请在桌面端开启本机遥控"
            icon: "cloud-off"
            iconColor: Tokens.palette.danger
        }
        Row {
            visible: !picker.view.hostsLoading && !picker.view.hasActiveHost
            padding: 16
            spacing: 10
            V2EditorSoftButton {
                width: (picker.width - 42) / 2
                label: "引擎控制台"
                icon: "computer"
                onTriggered: picker.openConsole()
            }
            V2EditorSoftButton {
                width: (picker.width - 42) / 2
                label: "刷新状态"
                icon: "refresh"
                onTriggered: picker.controller.bridge.refreshHosts()
            }
        }
        Repeater {
            model: picker.controller.hostRows
            delegate: GroupedRow {
                id: hostRow
                required property createBotRow row
                objectName: (picker.view.singleHost ? "active-host-" : "pick-host-") + hostRow.row.key
                title: hostRow.row.title
                subtitle: hostRow.row.subtitle
                icon: "computer"
                iconColor: hostRow.row.selected ? Tokens.palette.success : Tokens.palette.textSecondary
                trailingIcon: !picker.view.singleHost && hostRow.row.selected ? "check-circle" : ""
                value: picker.view.singleHost ? "在线" : (hostRow.row.selected ? "已选" : "")
                tappable: picker.view.singleHost || picker.enabledFlag
                onClicked: {
                    if (picker.view.singleHost)
                        picker.openConsole()
                    else
                        picker.controller.bridge.chooseHost(hostRow.row.key)
                }
            }
        }
    }
    BotCreateErrorLine { text: picker.view.hostError }

    GroupedSection {
        visible: picker.view.hasActiveHost
        header: "本地引擎"
        GroupedRow {
            visible: picker.controller.engineRows.count === 0
            title: "暂无可用引擎"
            subtitle: "请在电脑端安装并登录引擎"
            icon: "error"
            iconColor: Tokens.palette.danger
            tappable: true
            onClicked: picker.controller.bridge.refreshHosts()
            value: "刷新"
        }
        Repeater {
            model: picker.controller.engineRows
            delegate: GroupedRow {
                id: engineRow
                required property createBotRow row
                objectName: "pick-engine-" + engineRow.row.key
                title: engineRow.row.title
                subtitle: engineRow.row.subtitle
                value: engineRow.row.value
                icon: "terminal"
                iconColor: !engineRow.row.enabled ? Tokens.palette.textTertiary
                         : engineRow.row.selected ? Tokens.palette.success : Tokens.palette.textSecondary
                trailingIcon: engineRow.row.selected ? "check-circle" : ""
                tappable: engineRow.row.enabled && picker.enabledFlag
                onClicked: picker.controller.bridge.chooseEngine(engineRow.row.key)
            }
        }
    }
    BotCreateErrorLine { text: picker.view.engineError }

    GroupedSection {
        visible: picker.view.hasActiveHost
        header: "固定工作区"
        Repeater {
            model: picker.controller.workspaceRows
            delegate: GroupedRow {
                id: workspaceRow
                required property createBotRow row
                objectName: "pick-workspace-" + workspaceRow.row.key
                title: workspaceRow.row.title
                subtitle: workspaceRow.row.subtitle
                icon: "folder"
                iconColor: workspaceRow.row.selected ? Tokens.palette.success : Tokens.palette.textSecondary
                trailingIcon: workspaceRow.row.selected ? "check-circle" : ""
                tappable: picker.enabledFlag
                onClicked: picker.controller.bridge.chooseWorkspace(workspaceRow.row.key)
            }
        }
        GroupedRow {
            objectName: "pick-desktop-folder-row"
            title: "选择其他文件夹"
            icon: "create-new-folder"
            iconColor: Tokens.palette.accent
            tappable: picker.enabledFlag
            onClicked: picker.pickFolder()
        }
        GroupedRow {
            objectName: "use-custom-workspace-row"
            title: "手动输入路径"
            icon: "edit-location"
            iconColor: picker.view.useCustomWorkspace ? Tokens.palette.accent : Tokens.palette.textSecondary
            trailingIcon: picker.view.useCustomWorkspace ? "check-circle" : ""
            tappable: picker.enabledFlag
            onClicked: picker.controller.bridge.useTypedWorkspace()
        }
        Column {
            visible: picker.view.useCustomWorkspace
            width: parent.width
            padding: 16
            spacing: 10
            V2EditorField {
                id: pathField
                objectName: "custom-workspace-path-input"
                width: parent.width - 32
                label: "本机绝对路径"
                hint: picker.view.customWorkspaceHint
                fieldEnabled: picker.enabledFlag
                onEdited: function (text) { picker.controller.setText(CreateOrvaneBotPageController.TextField.customWorkspacePath, text) }
            }
            Row {
                spacing: 10
                V2EditorSoftButton {
                    objectName: "validate-custom-workspace-btn"
                    label: picker.view.validatingWorkspace ? "校验中…" : "校验路径"
                    hasAction: picker.enabledFlag && !picker.view.validatingWorkspace
                    onTriggered: picker.controller.bridge.validateCustomWorkspace()
                }
                BotCreateStatusLine {
                    width: picker.width - 160
                    anchors.verticalCenter: parent.verticalCenter
                    text: picker.view.workspaceValidationMessage
                    good: picker.view.workspaceValid
                }
            }
        }
    }
    BotCreateErrorLine {
        objectName: "bot-workspace-error"
        text: picker.view.workspaceError
    }

    function openConsole(): void {
        picker.consoleRequested()
    }
    // This computer's folder dialog; the chosen folder becomes the workspace.
    function pickFolder(): void {
        picker.controller.bridge.pickFolder()
    }
}
