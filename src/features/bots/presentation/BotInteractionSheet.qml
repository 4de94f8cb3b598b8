pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The floating panel of one pending bot interaction: header with the bot,
// kind, engine, countdown and position; the scrolling body by kind; the
// action dock with the slider or the submit button.
Item {
    id: root
    required property BotInteractionSheetController sheet
    signal minimize()

    readonly property bool approval: root.sheet.kind === BotInteractionSheetController.Kind.approval
    readonly property bool plan: root.sheet.kind === BotInteractionSheetController.Kind.planReview
    readonly property bool question: root.sheet.kind === BotInteractionSheetController.Kind.question
    readonly property bool unknown: root.sheet.kind === BotInteractionSheetController.Kind.unknown
    readonly property color countdownColor: root.sheet.countdownTone === BotInteractionSheetController.Tone.calm ? Tokens.palette.textSecondary
                                          : root.sheet.countdownTone === BotInteractionSheetController.Tone.warning ? Tokens.palette.warning
                                          : Tokens.palette.danger

    component Pill: RoundRect {
        id: pill
        required property string label
        required property color tone
        implicitWidth: pillText.implicitWidth + 16
        implicitHeight: 22
        radius: 11
        color: Qt.rgba(pill.tone.r, pill.tone.g, pill.tone.b, 0.12)
        Accessible.role: Accessible.StaticText
        Accessible.name: pill.label
        KitText {
            id: pillText
            anchors.centerIn: parent
            text: pill.label
            textFormat: Text.PlainText
            font.pointSize: 11.5
            font.weight: Font.DemiBold
            color: pill.tone
        }
    }

    component CodeBox: RoundRect {
        id: box
        required property string label
        required property string body
        width: parent ? parent.width : 0
        implicitHeight: boxColumn.implicitHeight + 20
        radius: 12
        color: Tokens.palette.fill
        border.width: 1
        border.color: Tokens.palette.border
        Accessible.role: Accessible.Grouping
        Accessible.name: box.label
        Column {
            id: boxColumn
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 6
            Item {
                width: parent.width
                height: 24
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: box.label
                    textFormat: Text.PlainText
                    font.pointSize: 11.5
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textTertiary
                }
                CopyIconButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    text: box.body
                    label: "复制" + box.label
                }
            }
            KitText {
                width: parent.width
                text: box.body
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 100000
                elide: Text.ElideNone
                font.family: "monospace"
                font.pointSize: 12.5
                lineHeight: 1.4
                color: Tokens.palette.textPrimary
            }
        }
    }

    RoundRect {
        id: panel
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        border.width: 1
        border.color: Tokens.palette.border

        Column {
            id: header
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 8
            RoundRect {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 4
                radius: 2
                color: Tokens.palette.divider
            }
            Item {
                width: parent.width
                height: 32
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: "lock"
                        color: Tokens.palette.accent
                        Accessible.ignored: true
                    }
                    KitText {
                        text: root.sheet.botName
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Tokens.palette.textPrimary
                        Accessible.name: root.sheet.botName
                    }
                    Pill { label: root.sheet.kindLabel; tone: Tokens.palette.accent }
                    Pill { label: root.sheet.engine; tone: Tokens.palette.textSecondary; visible: !root.unknown }
                    RoundRect {
                        objectName: "bot-interaction-countdown"
                        width: countdownText.implicitWidth + 12
                        height: 22
                        radius: 11
                        color: Qt.rgba(root.countdownColor.r, root.countdownColor.g, root.countdownColor.b, 0.10)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "剩余 " + root.sheet.countdown
                        KitText {
                            id: countdownText
                            anchors.centerIn: parent
                            text: root.sheet.countdown
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: root.countdownColor
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Pressable {
                        visible: root.sheet.count > 1
                        width: positionText.implicitWidth + 16
                        height: 26
                        shape: "stadium"
                        label: "下一项"
                        tappable: !(root.sheet.submitting)
                        onClicked: root.sheet.next()
                        KitText {
                            id: positionText
                            anchors.centerIn: parent
                            text: root.sheet.position + "/" + root.sheet.count
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tokens.palette.textSecondary
                        }
                    }
                    Pressable {
                        objectName: "bot-interaction-minimize"
                        width: 32
                        height: 32
                        shape: "circle"
                        label: "先收起（保留在待确认条）"
                        onClicked: root.minimize()
                        KitIcon {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            name: "arrow-down"
                            color: Tokens.palette.textSecondary
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
        Rectangle {
            id: topDivider
            anchors.top: header.bottom
            anchors.topMargin: 8
            width: parent.width
            height: 1
            color: Tokens.palette.divider
        }

        Flickable {
            id: body
            anchors.top: topDivider.bottom
            anchors.bottom: bottomDivider.top
            width: parent.width
            clip: true
            contentHeight: bodyColumn.implicitHeight + 28
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: bodyColumn
                x: 16
                y: 14
                width: body.width - 32
                spacing: 10
                KitText {
                    objectName: "bot-interaction-title"
                    width: parent.width
                    text: root.sheet.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 100000
                    elide: Text.ElideNone
                    font.pixelSize: 17
                    font.bold: true
                    color: Tokens.palette.textPrimary
                }
                // An interaction this version does not know: shown, never answered.
                KitText {
                    visible: root.unknown
                    width: parent.width
                    text: "请升级后处理"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 100000
                    elide: Text.ElideNone
                    font.pixelSize: 14
                    color: Tokens.palette.textSecondary
                }
                Flow {
                    visible: root.approval
                    width: parent.width
                    spacing: 6
                    Pill { label: root.sheet.categoryLabel; tone: root.sheet.commandCategory ? Tokens.palette.warning : Tokens.palette.accent }
                    Pill { label: root.sheet.toolName; tone: Tokens.palette.textSecondary; visible: root.sheet.toolName !== "" }
                }
                KitText {
                    visible: (root.approval || root.plan) && root.sheet.summary !== ""
                    width: parent.width
                    text: root.sheet.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 100000
                    elide: Text.ElideNone
                    font.pixelSize: root.approval ? 14.5 : 14
                    color: root.approval ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                }
                Row {
                    visible: root.approval && root.sheet.cwd !== ""
                    width: parent.width
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        name: "folder"
                        color: Tokens.palette.textTertiary
                        Accessible.ignored: true
                    }
                    KitText {
                        width: parent.width - 21
                        text: root.sheet.cwd
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.family: "monospace"
                        font.pointSize: 12.5
                        color: Tokens.palette.textSecondary
                        Accessible.name: "工作目录 " + root.sheet.cwd
                    }
                }
                CodeBox { visible: root.approval && root.sheet.command !== ""; label: "命令"; body: root.sheet.command }
                CodeBox { visible: root.approval && root.sheet.filePath !== ""; label: "目标文件"; body: root.sheet.filePath }
                CodeBox { visible: root.approval && root.sheet.diffPreview !== ""; label: "变更预览"; body: root.sheet.diffPreview }
                RoundRect {
                    visible: root.plan
                    width: parent.width
                    implicitHeight: planText.implicitHeight + 28
                    radius: 12
                    color: Tokens.palette.fill
                    border.width: 1
                    border.color: Tokens.palette.border
                    KitText {
                        id: planText
                        x: 14
                        y: 14
                        width: parent.width - 28
                        text: root.sheet.planMarkdown
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 100000
                        elide: Text.ElideNone
                        font.pixelSize: 14
                        color: Tokens.palette.textPrimary
                    }
                }
                Repeater {
                    model: root.question ? root.sheet.questions : null
                    delegate: Column {
                        id: block
                        required property botQuestionRow question
                        width: bodyColumn.width
                        spacing: 4
                        KitText {
                            visible: block.question.header !== ""
                            text: block.question.header
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Tokens.palette.accent
                        }
                        KitText {
                            width: parent.width
                            text: block.question.question
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 100000
                            elide: Text.ElideNone
                            font.pointSize: 14.5
                            font.weight: Font.DemiBold
                            color: Tokens.palette.textPrimary
                        }
                        KitText {
                            visible: block.question.detail !== ""
                            width: parent.width
                            text: block.question.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 100000
                            elide: Text.ElideNone
                            font.pixelSize: 13
                            color: Tokens.palette.textSecondary
                        }
                        Repeater {
                            model: block.question.optionLabels
                            delegate: Pressable {
                                id: optionRow
                                required property int index
                                required property string modelData
                                objectName: "bot-question-" + block.question.questionId + "-opt-" + optionRow.index
                                width: block.width
                                height: 44
                                shape: "rounded"
                                radius: 10
                                readonly property bool chosen: root.sheet.isChosen(block.question.questionId, optionRow.modelData)
                                label: optionRow.modelData
                                tappable: !(root.sheet.submitting)
                                onClicked: root.sheet.toggleOption(block.question.questionId, optionRow.modelData)
                                Accessible.role: block.question.multiSelect ? Accessible.CheckBox : Accessible.RadioButton
                                Accessible.checkable: true
                                Accessible.checked: optionRow.chosen
                                Item {
                                    anchors.fill: parent
                                    KitText {
                                        x: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 50
                                        text: optionRow.modelData
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: 14
                                        color: Tokens.palette.textPrimary
                                    }
                                    // The row takes the taps; the box only shows the choice.
                                    OrvaneCheckbox {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        tappable: false
                                        round: !block.question.multiSelect
                                        checked: optionRow.chosen
                                        tint: Tokens.palette.accent
                                        markColor: Tokens.palette.onAccent
                                        ringColor: Tokens.palette.textTertiary
                                    }
                                }
                            }
                        }
                    }
                }
                OrvaneTextArea {
                    objectName: root.question ? "bot-interaction-freetext-input" : "bot-interaction-note-input"
                    visible: !root.unknown && (!root.question || root.sheet.allowFreeText)
                    width: parent.width
                    enabled: !root.sheet.submitting
                    placeholderText: root.approval ? "拒绝原因或放行补充说明…"
                                   : root.plan ? "如需调整方案，可在此说明具体修改点…" : "输入文字回答…"
                    Accessible.name: root.approval ? "附言（选填）" : root.plan ? "评审意见（选填）"
                                   : (root.sheet.anyOptions ? "补充说明（选填）" : "你的回答")
                    text: root.sheet.note
                    onTextChanged: {
                        root.sheet.note = text
                        if (text !== root.sheet.note)
                            text = root.sheet.note
                    }
                }
            }
        }

        Rectangle {
            id: bottomDivider
            anchors.bottom: dock.top
            width: parent.width
            height: 1
            color: Tokens.palette.divider
        }
        Column {
            id: dock
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            x: 16
            width: parent.width - 32
            spacing: 8
            topPadding: 12
            KitText {
                objectName: "bot-interaction-error"
                visible: root.sheet.error !== ""
                width: parent.width
                text: root.sheet.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 100000
                elide: Text.ElideNone
                font.pixelSize: 13
                color: Tokens.palette.danger
            }
            Pressable {
                objectName: "bot-interaction-allow-session-toggle"
                visible: root.approval && root.sheet.allowSessionOption
                width: chipRow.implicitWidth + 24
                height: 30
                shape: "stadium"
                label: "本会话同操作免审"
                tappable: !(root.sheet.submitting)
                onClicked: root.sheet.allowSession = !root.sheet.allowSession
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: root.sheet.allowSession
                RoundRect {
                    anchors.fill: parent
                    radius: 15
                    color: root.sheet.allowSession ? Qt.rgba(Tokens.palette.success.r, Tokens.palette.success.g, Tokens.palette.success.b, 0.14) : "transparent"
                    border.width: 1
                    border.color: root.sheet.allowSession ? Qt.rgba(Tokens.palette.success.r, Tokens.palette.success.g, Tokens.palette.success.b, 0.5) : Tokens.palette.border
                    Behavior on color { ColorAnimation { duration: 160 } }
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        // A ring while off; a filled check while on.
                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            KitIcon {
                                visible: !root.sheet.allowSession
                                anchors.fill: parent
                                name: "radio"
                                color: Tokens.palette.textTertiary
                                Accessible.ignored: true
                            }
                            RoundRect {
                                visible: root.sheet.allowSession
                                anchors.fill: parent
                                radius: width / 2
                                color: Tokens.palette.success
                                KitIcon {
                                    anchors.centerIn: parent
                                    width: 11
                                    height: 11
                                    name: "check"
                                    color: "white"
                                    Accessible.ignored: true
                                }
                            }
                        }
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "本会话同操作免审"
                            textFormat: Text.PlainText
                            font.pointSize: 12.5
                            color: root.sheet.allowSession ? Tokens.palette.success : Tokens.palette.textSecondary
                        }
                    }
                }
            }
            BotWaveSlider {
                visible: root.approval || root.plan
                width: parent.width
                approveLabel: root.plan ? "批准执行" : root.sheet.approveLabel
                rejectLabel: root.plan ? "打回修改" : "拒绝"
                approveReleaseHint: root.plan ? "松手批准执行" : root.sheet.approveReleaseHint
                rejectReleaseHint: root.plan ? "松手要求修改" : "松手拒绝执行"
                busy: root.sheet.submitting
                onApprove: root.plan ? root.sheet.decidePlan("approve") : root.sheet.decideApproval(true)
                onReject: root.plan ? root.sheet.decidePlan("revise") : root.sheet.decideApproval(false)
            }
            QuietButton {
                objectName: "bot-interaction-plan-abort"
                visible: root.plan
                anchors.horizontalCenter: parent.horizontalCenter
                text: "放弃并停止"
                tint: Tokens.palette.danger
                enabled: !(root.sheet.submitting)
                onClicked: root.sheet.decidePlan("abort")
            }
            OrvaneButton {
                objectName: "bot-interaction-question-submit"
                visible: root.question
                width: parent.width
                text: "提交回答"
                busy: root.sheet.submitting
                busyLabel: "提交中…"
                onClicked: root.sheet.submitQuestion()
            }
            KitText {
                visible: !root.plan && !root.unknown
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.question ? "仅本人可见 · 超时后问题将自动取消" : "仅本人可见 · 超时后将自动安全拒绝"
                textFormat: Text.PlainText
                font.pointSize: 11.5
                color: Tokens.palette.textTertiary
            }
        }
    }
}
