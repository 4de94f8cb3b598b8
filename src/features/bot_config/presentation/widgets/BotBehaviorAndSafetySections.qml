import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// Waking, listening and the bot's own speaking rules. The values come from
// the host page; every change goes back through its signals.
Column {
    id: sections
    property bool sectionsEnabled: true
    // An on-device bot hears only what is addressed to it.
    property bool localDirect: false
    property bool showHostedSections: false
    property bool wakeOnMention: false
    property bool runAssignedTasks: false
    property bool overhear: false
    property bool safetyCheck: false
    property string safetyRules: ""
    signal wakeOnMentionToggled(bool value)
    signal runAssignedTasksToggled(bool value)
    signal overhearToggled(bool value)
    signal safetyCheckToggled(bool value)
    signal safetyRulesEdited(string text)

    spacing: 20
    width: parent ? parent.width : 320

    GroupedSection {
        width: parent.width
        header: "唤醒与旁听"
        BotSwitchRow {
            visible: sections.showHostedSections
            objectName: "byok-trigger-mention"
            title: "@Bot 或回复唤醒"
            icon: "at"
            checked: sections.wakeOnMention
            rowEnabled: sections.sectionsEnabled
            onToggled: function (value) { sections.wakeOnMentionToggled(value) }
        }
        BotSwitchRow {
            visible: sections.showHostedSections
            objectName: "byok-trigger-task"
            title: "任务指派自动执行"
            icon: "checklist"
            checked: sections.runAssignedTasks
            rowEnabled: sections.sectionsEnabled
            onToggled: function (value) { sections.runAssignedTasksToggled(value) }
        }
        BotSwitchRow {
            visible: !sections.localDirect
            objectName: "bot-overhear-switch"
            title: "大厅静默旁听"
            subtitle: "仅索引近期讨论，不主动发言"
            icon: "eye"
            litColor: Tokens.palette.success
            checked: sections.overhear
            rowEnabled: sections.sectionsEnabled
            onToggled: function (value) { sections.overhearToggled(value) }
        }
    }
    GroupedSection {
        visible: sections.showHostedSections
        width: parent.width
        header: "发言安全"
        BotSwitchRow {
            objectName: "byok-safety-switch"
            title: "自定义发言底线"
            subtitle: "约束 Bot 自身回复内容"
            icon: "blocked"
            litColor: Tokens.palette.success
            checked: sections.safetyCheck
            rowEnabled: sections.sectionsEnabled
            onToggled: function (value) { sections.safetyCheckToggled(value) }
        }
    }
    V2EditorField {
        visible: sections.showHostedSections && sections.safetyCheck
        objectName: "byok-safety-rules-input"
        width: parent.width
        label: "底线规则"
        hint: "例如：不泄露内部报价、不讨论敏感话题"
        minLines: 3
        maxLines: 6
        maxLength: 2000
        fieldEnabled: sections.sectionsEnabled
        Component.onCompleted: setText(sections.safetyRules)
        onEdited: function (text) { sections.safetyRulesEdited(text) }
    }
}
