pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// What the detail page shows of its controller: status and the enable row,
// the profile, the configuration rows that open the subpages, the
// conversation and safety actions, and the save button.
Item {
    id: root
    required property OrvaneBotDetailController controller
    property string orvaneName: ""

    readonly property botDetailPageView view: root.controller.view
    readonly property botDetailFormValue form: root.controller.form

    // The avatar row asks for a picked and cropped image ("上传 Bot 头像").
    signal avatarPickRequested(string title)
    readonly property bool saving: root.controller.saving.busy
    readonly property bool canWrite: !root.saving && root.view.appOnline

    function toneColor(tone: int): color {
        return tone === OrvaneBotDetailController.Tone.success ? Tokens.palette.success
             : tone === OrvaneBotDetailController.Tone.warning ? Tokens.palette.warning
             : tone === OrvaneBotDetailController.Tone.danger ? Tokens.palette.danger
             : tone === OrvaneBotDetailController.Tone.accent ? Tokens.palette.accent
             : tone === OrvaneBotDetailController.Tone.secondary ? Tokens.palette.textSecondary
             : Tokens.palette.textTertiary
    }
    function close() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePopWith(root.controller.changed)
    }
    function openSubpage(kind: string, name: string, title: string) {
        if (!OrvaneModals.navigatorOf(root))
            return
        subpageRoute.name = name
        subpageKind.value = kind
        subpageTitle.value = title
        subpageRoute.push(root)
    }
    OrvanePush {
        id: subpageRoute
        pageComponent: subpage
        ModalProperty { id: subpageKind; name: "kind" }
        ModalProperty { id: subpageTitle; name: "title" }
        ModalProperty { name: "controller"; value: root.controller }
    }
    // Asks the operation's confirmation; the operation runs once confirmed.
    function confirmThen(op: int) {
        const c = root.controller.confirmation(op)
        operationConfirm.title = c.title
        operationConfirm.message = c.message
        operationConfirm.confirmLabel = c.confirmLabel
        operationConfirm.tag = op
        operationConfirm.open(root)
    }
    function runOperation(op: int) {
        if (op === OrvaneBotDetailController.Disable)
            root.controller.toggleStatus(false)
        else if (op === OrvaneBotDetailController.ResetContext)
            root.controller.resetContext()
        else if (op === OrvaneBotDetailController.RotateToken)
            root.controller.rotateToken()
        else if (op === OrvaneBotDetailController.ClearByok)
            root.controller.clearByokConfig()
        else if (op === OrvaneBotDetailController.Remove)
            root.controller.removeBot()
    }
    OrvaneConfirm {
        id: operationConfirm
        destructive: true
        onConfirmed: root.runOperation(operationConfirm.tag)
    }
    OrvaneConfirm {
        id: rotationConfirm
        destructive: true
        onConfirmed: root.controller.saveAll(true)
    }
    OrvaneDialog {
        id: tokenDialog
        subtitle: "明文令牌仅展示这一次，请立即保存。"
        maxWidth: 480
        barrierDismissible: false
        ModalEntry { label: "我已保存"; value: true; variant: "primary" }
        onClosed: root.controller.tokenDialogClosed()
    }
    function toggleStatus() {
        if (root.view.botEnabled)
            root.confirmThen(OrvaneBotDetailController.Disable)
        else
            root.controller.toggleStatus(true)
    }

    Connections {
        target: root.controller
        function onRemoved() {
            if (OrvaneModals.navigatorOf(root))
                OrvaneModals.navigatorOf(root).maybePopWith(true)
        }
        function onRotationConfirmationNeeded(message: string) {
            const c = root.controller.confirmation(OrvaneBotDetailController.RotateToken)
            rotationConfirm.title = c.title
            rotationConfirm.message = message
            rotationConfirm.confirmLabel = c.confirmLabel
            rotationConfirm.open(root)
        }
        function onTokenIssued(title: string, token: string, sandboxEnabled: bool) {
            // The token is shown this once.
            tokenDialog.title = title
            tokenDialog.message = token
            tokenDialog.open(root)
        }
    }

    Flickable {
        id: scroller
        objectName: "bot-detail-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 20

            VurirePageTitle {
                width: parent.width
                compact: true
                title: root.view.title
                subtitle: root.orvaneName + " · " + root.view.statusLabel
                Accessible.name: root.view.title
            }

            GroupedSection {
                width: parent.width
                BotSwitchRow {
                    objectName: "bot-detail-active-switch"
                    title: root.view.enableTitle
                    subtitle: root.view.hint
                    icon: root.view.botEnabled ? "bolt" : "blocked"
                    iconColor: root.toneColor(root.controller.statusTone)
                    litColor: root.toneColor(root.controller.statusTone)
                    value: root.view.statusLabel
                    checked: root.view.botEnabled
                    rowEnabled: root.canWrite
                    muted: root.view.switchMuted
                    onToggled: root.toggleStatus()
                }
            }

            // The on-device key is still in clear text in this device's file.
            GroupedSection {
                visible: root.view.clearTextKeyNotice
                width: parent.width
                GroupedRow {
                    objectName: "bot-detail-clear-text-key"
                    title: "密钥未能存入系统钥匙串"
                    subtitle: "仍以明文保存在本机文件中，下次读取时会再试"
                    icon: "lock-reset"
                    iconColor: Tokens.palette.danger
                    destructive: true
                }
            }

            KitText {
                width: parent.width
                leftPadding: 16
                text: "基础资料"
                font.pixelSize: 13
                color: Tokens.palette.textTertiary
                Accessible.name: "基础资料"
            }
            RoundRect {
                width: parent.width
                height: profile.implicitHeight
                radius: 18
                color: Tokens.palette.card
              Column {
                id: profile
                width: parent.width
                BotAvatarRow {
                    name: root.view.title
                    avatarPreset: root.view.avatarPreset
                    hasImage: root.view.customAvatar
                    busy: root.saving || root.controller.avatar.busy
                    uploading: root.controller.avatar.busy
                    canRemove: root.view.customAvatar
                    onRemoveRequested: root.controller.removeAvatar()
                    onUploadRequested: {
                        if (!root.saving && !root.controller.avatar.busy)
                            root.avatarPickRequested("上传 Bot 头像")
                    }
                }
                Item {
                    width: parent ? parent.width : 0
                    implicitHeight: fields.implicitHeight + 24
                    height: implicitHeight
                    Column {
                        id: fields
                        x: 14
                        y: 12
                        width: parent.width - 28
                        spacing: 12
                        V2EditorField {
                            objectName: "bot-detail-name-input"
                            width: parent.width
                            label: "名称"
                            maxLength: 40
                            fieldEnabled: !root.saving
                            Component.onCompleted: setText(root.form.name)
                            onEdited: function (text) { root.controller.setText(OrvaneBotDetailController.Name, text) }
                        }
                        // Follows the state: a card import fills an empty description.
                        SyncedEditorField {
                            objectName: "bot-detail-desc-input"
                            width: parent.width
                            label: "简介"
                            hint: "选填"
                            minLines: 1
                            maxLines: 2
                            maxLength: 200
                            fieldEnabled: !root.saving
                            value: root.form.description
                            onEdited: function (text) { root.controller.setText(OrvaneBotDetailController.Description, text) }
                        }
                    }
                }
              }
            }

            GroupedSection {
                width: parent.width
                header: "配置"
                BotSwitchRow {
                    visible: root.view.showHostingSwitch
                    objectName: "byok-mode-switch"
                    title: "切换为云端托管"
                    icon: "bolt"
                    checked: root.form.hostingEnabled
                    rowEnabled: root.canWrite
                    onToggled: function (value) { root.controller.setFlag(OrvaneBotDetailController.HostingEnabled, value) }
                }
                GroupedRow {
                    visible: root.view.showModelRows
                    objectName: root.view.modelKey
                    title: root.view.modelTitle
                    icon: "terminal"
                    iconColor: root.toneColor(root.controller.modelTone)
                    value: root.view.modelSummary
                    tappable: true
                    onClicked: {
                        root.openSubpage("model", root.controller.bridgeMode === OrvaneBotDetailController.BridgeMode.localDirect ? "bot-detail-model-direct"
                                                  : root.controller.bridgeMode === OrvaneBotDetailController.BridgeMode.localBridge ? "bot-detail-local-bridge"
                                                  : "bot-detail-model-byok", root.view.modelTitle)
                    }
                }
                GroupedRow {
                    objectName: "bot-detail-open-persona"
                    title: "角色人设"
                    icon: "edit"
                    iconColor: Tokens.palette.accent
                    value: root.view.personaSummary
                    tappable: true
                    onClicked: root.openSubpage("persona", "bot-detail-persona", "角色人设")
                }
                GroupedRow {
                    visible: root.view.showModelRows
                    objectName: "bot-detail-open-params"
                    title: "推理与上下文"
                    icon: "storage"
                    iconColor: Tokens.palette.textSecondary
                    value: root.view.paramsSummary
                    tappable: true
                    onClicked: root.openSubpage("params", "bot-detail-params", "推理与上下文")
                }
                GroupedRow {
                    visible: root.view.showBehavior
                    objectName: "bot-detail-open-behavior"
                    title: "唤醒与安全"
                    icon: "at"
                    iconColor: Tokens.palette.textSecondary
                    value: root.view.behaviorSummary
                    tappable: true
                    onClicked: root.openSubpage("behavior", "bot-detail-behavior", "唤醒与安全")
                }
                GroupedRow {
                    visible: root.view.showDuties
                    objectName: "bot-detail-open-duties"
                    title: "岚驿职责"
                    icon: "checklist"
                    iconColor: root.view.anyDuty ? Tokens.palette.accent : Tokens.palette.textSecondary
                    value: root.view.dutiesSummary
                    tappable: true
                    onClicked: root.openSubpage("duties", "bot-detail-duties", "岚驿职责")
                }
                GroupedRow {
                    objectName: "bot-detail-open-capabilities"
                    title: "权限与工具"
                    icon: "check-circle"
                    iconColor: root.view.anyToolCategory ? Tokens.palette.success : Tokens.palette.danger
                    value: root.view.capabilitiesSummary
                    tappable: true
                    onClicked: root.openSubpage("capabilities", "bot-detail-capabilities", "权限与工具")
                }
            }

            KitText {
                visible: root.view.error !== ""
                objectName: "bot-detail-error"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.view.error
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Tokens.palette.danger
            }

            GroupedSection {
                width: parent.width
                header: "会话与安全"
                GroupedRow {
                    visible: root.view.showResetContext
                    objectName: "bot-detail-reset-context"
                    title: "清空对话记忆"
                    icon: "refresh"
                    iconColor: Tokens.palette.textSecondary
                    tappable: root.canWrite
                    onClicked: {
                        root.confirmThen(OrvaneBotDetailController.ResetContext)
                    }
                }
                GroupedRow {
                    objectName: "bot-detail-rotate-token"
                    title: "轮换令牌"
                    icon: "lock-reset"
                    iconColor: Tokens.palette.textSecondary
                    value: root.view.tokenValue
                    tappable: root.canWrite
                    onClicked: {
                        root.confirmThen(OrvaneBotDetailController.RotateToken)
                    }
                }
                GroupedRow {
                    visible: root.view.showClearByok
                    objectName: "bot-detail-clear-byok"
                    title: "清除托管配置"
                    icon: "cloud-off"
                    destructive: true
                    tappable: root.canWrite
                    onClicked: {
                        root.confirmThen(OrvaneBotDetailController.ClearByok)
                    }
                }
                GroupedRow {
                    visible: root.view.showDisableExplicit
                    objectName: "bot-detail-disable-explicit"
                    title: "停用 Bot"
                    icon: "blocked"
                    destructive: true
                    tappable: root.canWrite
                    onClicked: {
                        root.confirmThen(OrvaneBotDetailController.Disable)
                    }
                }
                GroupedRow {
                    objectName: "bot-detail-remove"
                    title: "移除 Bot"
                    icon: "trash"
                    destructive: true
                    tappable: root.canWrite
                    onClicked: {
                        root.confirmThen(OrvaneBotDetailController.Remove)
                    }
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: !root.saving
        onBack: root.close()

        V2EditorPrimaryButton {
            objectName: "bot-detail-save-button"
            label: root.view.justSaved ? "已保存 ✓" : "保存设置"
            busy: root.saving
            busyLabel: "保存中…"
            hasAction: root.canWrite
            onTriggered: root.controller.saveAll()
        }
    }

    Component {
        id: subpage
        BotDetailSubpage {
            onRotateRequested: root.confirmThen(OrvaneBotDetailController.RotateToken)
        }
    }
}
