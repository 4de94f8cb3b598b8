pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The context-window chooser: the resolved window's status, a grid of seven
// choices (自动 first) and, while nothing resolves, the note under it.
// `chosen` carries the tokens, 0 for automatic.
Column {
    id: selector
    property string keyPrefix: ""
    property bool enabledFlag: true
    property string status: ""
    property bool resolved: false
    property real override: 0
    signal chosen(real tokens)
    spacing: 8

    Row {
        width: selector.width
        KitText {
            id: label
            text: "上下文窗口"
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 500)
            Accessible.role: Accessible.Heading
            Accessible.name: "上下文窗口"
        }
        KitText {
            width: selector.width - label.width
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            text: selector.status
            color: selector.resolved ? Tokens.palette.success : Tokens.palette.danger
            font: Tokens.labelFont(12.5, 500)
            Accessible.name: selector.status
        }
    }
    VurireOptionGrid {
        objectName: selector.keyPrefix
        width: selector.width
        columns: 4
        enabled: selector.enabledFlag
        selected: selector.override
        options: BotVocabulary.contextWindowChoices(selector.keyPrefix)
        onActivated: function (value) { selector.chosen(value) }
    }
    KitText {
        visible: !selector.resolved
        text: "未识别模型容量，请手动选择。"
        color: Tokens.palette.danger
        font: Tokens.labelFont(12, 500)
        Accessible.name: "未识别模型容量，请手动选择。"
    }
}
