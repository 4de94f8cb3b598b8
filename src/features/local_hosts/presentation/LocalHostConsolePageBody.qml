pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.LocalHosts

// What the console shows of its controller: this computer's section, the
// error, the engines, running bots, workspaces and log while hosting is on,
// the account's other computers, and the bottom bar.
Item {
    id: root
    required property LocalHostConsoleController controller
    readonly property hostConsoleView view: root.controller.view

    function toneColor(tone: int): color {
        return tone === HostConsoleTone.Success ? Tokens.palette.success
             : tone === HostConsoleTone.Accent ? Tokens.palette.accent
             : tone === HostConsoleTone.Danger ? Tokens.palette.danger
             : tone === HostConsoleTone.GreyLight ? Tokens.palette.muted
             : Tokens.palette.textTertiary
    }
    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function askRename(): void {
        renameInput.initialValue = root.controller.currentName
        renameInput.open(root)
    }
    OrvaneTextInput {
        id: renameInput
        title: "修改本机名称"
        hint: "例如：我的 MacBook"
        maxLength: 40
        confirmLabel: "保存"
        onDecided: (text) => root.controller.rename(text)
    }
    // The removal question, in the form the controller chose.
    OrvaneDialog {
        id: removalDialog
        maxWidth: 440
        content: dialogs.removal
        ModalProperty { id: removalLines; name: "lines" }
        ModalProperty { id: removalRemainder; name: "remainder" }
        ModalProperty { id: removalNote; name: "note" }
        ModalProperty { id: removalLabel; name: "confirmLabel" }
        ModalProperty { id: removalKey; name: "confirmKey" }
        onDecided: (answer) => root.controller.answerRemoval(answer === true)
        onDismissed: root.controller.answerRemoval(false)
    }
    HostConsoleDialogs { id: dialogs }
    Connections {
        target: root.controller
        function onRemovalConfirmationNeeded(prompt: hostRemovalPrompt) {
            removalDialog.title = prompt.title
            removalDialog.subtitle = prompt.subtitle
            removalLines.value = prompt.lines
            removalRemainder.value = prompt.remainder
            removalNote.value = prompt.body
            removalLabel.value = prompt.confirmLabel
            removalKey.value = prompt.confirmKey
            removalDialog.open(root)
        }
    }

    Flickable {
        id: scroller
        objectName: "local-host-console-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + 28
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "本机引擎"
                Accessible.role: Accessible.Heading
                Accessible.name: "本机引擎"
            }

            GroupedSection {
                objectName: "local-host-this-section"
                visible: root.view.supported
                width: parent.width
                header: "当前电脑主机"

                GroupedRow {
                    id: toggleRow
                    objectName: "desktop-local-host-toggle"
                    title: "开启本机遥控主机"
                    subtitle: root.view.statusText
                    icon: "terminal"
                    iconColor: root.toneColor(root.view.hostTone)
                    chevron: false
                    tappable: root.view.switchEnabled
                    onClicked: root.controller.setHostingEnabled(!root.view.enabled)
                    trailing: Component {
                        Item {
                            width: 44
                            height: 26
                        }
                    }
                    OrvaneSwitch {
                        id: hostSwitch
                        objectName: "desktop-local-host-switch"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        checked: root.view.enabled
                        enabled: root.view.switchEnabled
                        Accessible.name: "开启本机遥控主机"
                        // The switch then shows the state again, which follows the controller.
                        onToggled: {
                            root.controller.setHostingEnabled(hostSwitch.checked)
                            hostSwitch.checked = root.view.enabled
                        }
                    }
                    // The status line, read out beside the row's title.
                    Item {
                        objectName: "desktop-local-host-status"
                        anchors.fill: parent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: root.view.statusText
                    }
                    Binding {
                        target: hostSwitch
                        property: "checked"
                        value: root.view.enabled
                    }
                }
                GroupedRow {
                    objectName: "desktop-local-host-rename"
                    title: "电脑名称"
                    value: root.view.displayName
                    icon: "edit"
                    tappable: true
                    onClicked: root.askRename()
                }
                GroupedRow {
                    objectName: "desktop-local-host-restart"
                    visible: root.view.enabled
                    title: "重新检测引擎与工作区"
                    subtitle: "刷新本机引擎与可用目录"
                    icon: "refresh"
                    tappable: true
                    onClicked: root.controller.rescan()
                }
                GroupedRow {
                    objectName: "delete-current-host-row"
                    visible: root.view.showRemoveRow
                    title: "移除本机记录"
                    subtitle: root.view.removeSubtitle
                    icon: "trash"
                    iconColor: root.view.removeDanger ? Tokens.palette.danger : Tokens.palette.textTertiary
                    chevron: false
                    enabled: root.view.removeEnabled
                    tappable: root.view.removeEnabled
                    onClicked: root.controller.removeThisComputer()
                }
            }

            KitText {
                objectName: "local-host-error"
                visible: root.view.error !== ""
                x: 16
                width: parent.width - 32
                topPadding: 10
                text: root.view.error
                wrapMode: Text.Wrap
                maximumLineCount: 6
                color: Tokens.palette.danger
                font: Tokens.labelFont(13, 500)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: root.view.error
            }

            GroupedSection {
                objectName: "local-host-engines-section"
                visible: root.view.showDetails
                width: parent.width
                header: root.view.engineHeader
                Repeater {
                    model: root.controller.engines
                    delegate: GroupedRow {
                        id: engineRow
                        required property hostEngineRow row
                        objectName: "desktop-engine-" + engineRow.row.engine
                        title: engineRow.row.title
                        subtitle: engineRow.row.subtitle
                        value: engineRow.row.trailing
                        icon: engineRow.row.ready ? "check-circle" : "blocked"
                        iconColor: engineRow.row.ready ? Tokens.palette.success : Tokens.palette.textTertiary
                        chevron: false
                    }
                }
                GroupedRow {
                    objectName: "desktop-engines-detecting"
                    visible: root.view.enginePlaceholder === 1
                    title: "正在检测本机引擎…"
                    icon: "hourglass"
                    chevron: false
                }
                GroupedRow {
                    objectName: "desktop-engines-down"
                    visible: root.view.enginePlaceholder === 2
                    title: "本机引擎未启动"
                    subtitle: "点击重启，或查看下方日志"
                    icon: "error-outline"
                    iconColor: Tokens.palette.danger
                    tappable: true
                    onClicked: root.controller.restartDaemon()
                }
            }

            GroupedSection {
                objectName: "local-host-bots-section"
                visible: root.view.showDetails
                width: parent.width
                header: root.view.botHeader
                Repeater {
                    model: root.controller.bots
                    delegate: HostBotRowView {
                        id: botRow
                        required property hostBotRow row
                        objectName: "desktop-bot-" + botRow.row.botId
                        bot: botRow.row
                        onPauseOrResume: root.controller.pauseOrResume(botRow.row.botId)
                        onRestart: root.controller.restartBot(botRow.row.botId)
                    }
                }
                GroupedRow {
                    visible: !root.view.hasBots
                    title: "暂无运行中的 Bot"
                    subtitle: "可在单人岚驿新建本地遥控 Bot"
                    chevron: false
                }
            }

            GroupedSection {
                objectName: "local-host-workspaces-section"
                visible: root.view.showDetails
                width: parent.width
                header: root.view.workspaceHeader
                Repeater {
                    model: root.controller.workspaces
                    delegate: GroupedRow {
                        id: wsRow
                        required property hostWorkspaceRow row
                        objectName: "desktop-ws-" + wsRow.row.path
                        title: wsRow.row.alias
                        subtitle: wsRow.row.path
                        subtitleLines: 1
                        icon: "folder"
                        iconColor: wsRow.row.manual ? Tokens.palette.accent : Tokens.palette.textTertiary
                        chevron: false
                        trailing: wsRow.row.manual ? wsClose : null
                        Component {
                            id: wsClose
                            TactileIconButton {
                                objectName: "desktop-ws-remove-" + wsRow.row.path
                                size: 32
                                iconSize: 16
                                icon: "close"
                                iconColor: Tokens.palette.textSecondary
                                label: "移出常用工作区"
                                onClicked: root.controller.removeWorkspace(wsRow.row.path)
                            }
                        }
                    }
                }
                GroupedRow {
                    visible: !root.view.hasWorkspaces
                    title: "暂未发现工作区"
                    subtitle: "点底部「添加工作区」选择目录"
                    chevron: false
                }
            }

            GroupedSection {
                objectName: "local-host-log-section"
                visible: root.view.showDetails
                width: parent.width
                header: "运行日志"
                GroupedRow {
                    objectName: "local-host-log-toggle"
                    title: root.view.logTitle
                    icon: "terminal"
                    chevron: false
                    trailingIcon: root.controller.logExpanded ? "chevron-up" : "chevron-down"
                    tappable: true
                    onClicked: root.controller.toggleLog()
                }
            }
            Item {
                visible: root.view.showDetails && root.controller.logExpanded
                width: parent.width
                height: visible ? logBox.height + 10 : 0
                ContinuousRect {
                    id: logBox
                    objectName: "local-host-log-box"
                    y: 10
                    width: parent.width
                    height: Math.min(220, logFlick.contentHeight + 24)
                    radius: 16
                    color: Tokens.palette.fill
                    KitText {
                        visible: !root.view.hasLogs
                        anchors.centerIn: parent
                        text: "暂无日志"
                        color: Tokens.palette.textTertiary
                        font: Tokens.labelFont(13, 400)
                    }
                    Flickable {
                        id: logFlick
                        objectName: "local-host-log-scroll"
                        visible: root.view.hasLogs
                        x: 12
                        y: 12
                        width: parent.width - 24
                        height: parent.height - 24
                        contentWidth: width
                        contentHeight: root.view.hasLogs ? logText.implicitHeight : 16
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        // Anchored at the bottom: the newest lines show.
                        contentY: Math.max(0, contentHeight - height)
                        TextEdit {
                            id: logText
                            objectName: "local-host-log-text"
                            width: logFlick.width
                            text: root.view.logText
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            color: Tokens.palette.textSecondary
                            font.family: "monospace"
                            font.pixelSize: 12
                            Accessible.role: Accessible.StaticText
                            Accessible.name: "运行日志"
                        }
                    }
                }
            }

            V2LoadingList {
                objectName: "local-host-others-loading"
                visible: root.view.othersMode === 1
                width: parent.width
                topPadding: 18
                itemCount: 2
                minCardHeight: 54
            }
            GroupedSection {
                objectName: "local-host-others-section"
                visible: root.view.othersMode === 2
                width: parent.width
                header: root.view.othersHeader
                Repeater {
                    model: root.controller.otherHosts
                    delegate: GroupedRow {
                        id: hostRow
                        required property hostRemoteRow row
                        objectName: "remote-host-" + hostRow.row.hostId
                        title: hostRow.row.title
                        subtitle: hostRow.row.subtitle
                        icon: "terminal"
                        iconColor: hostRow.row.reachable ? Tokens.palette.success : Tokens.palette.textTertiary
                        value: hostRow.row.reachable ? "在线" : "离线"
                        chevron: false
                        trailing: Component {
                            Item {
                                width: 34
                                height: 34
                                KitSpinner {
                                    visible: hostRow.row.removing
                                    anchors.centerIn: parent
                                    turning: hostRow.row.removing
                                    color: Tokens.palette.textTertiary
                                }
                                TactileIconButton {
                                    objectName: "delete-remote-host-" + hostRow.row.hostId
                                    visible: !hostRow.row.removing
                                    size: 34
                                    iconSize: 17
                                    icon: "trash"
                                    iconColor: hostRow.row.deleteDanger ? Tokens.palette.danger : Tokens.palette.textTertiary
                                    label: "删除主机记录"
                                    enabled: hostRow.row.deleteEnabled
                                    onClicked: root.controller.removeHost(hostRow.row.hostId)
                                }
                            }
                        }
                    }
                }
                GroupedRow {
                    visible: root.view.othersEmpty
                    title: "暂无已连接的电脑"
                    subtitle: "在桌面端开启本机遥控即可连接"
                    chevron: false
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        refreshable: true
        refreshing: root.controller.refreshing
        onBack: root.goBack()
        onRefreshTapped: root.controller.refresh()

        V2EditorPrimaryButton {
            objectName: "local-host-add-workspace-btn"
            visible: root.view.supported && root.view.enabled
            label: "添加工作区"
            busyLabel: "处理中…"
            onTriggered: root.controller.addWorkspace()
        }
    }
}
