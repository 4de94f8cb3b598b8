pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The create form in its dialog: the name, the lifetime, the spaces, the
// personal scope, the scopes and the error line ("取消" and "生成令牌" are
// the dialog's actions, below the scrolling form). While a creation runs
// every control is disabled. The form's controller closes this dialog itself
// once the token is created.
Column {
    id: view
    property OrvaneModalRoute route: null
    property PatCreateForm form: null
    readonly property bool idle: view.form ? !view.form.submitting : false

    width: parent ? parent.width : 436
    spacing: 14

    V2EditorField {
        objectName: "pat-name-input"
        width: view.width
        label: "令牌名称"
        hint: "例如：MacBook 办公本"
        maxLength: 60
        fieldEnabled: view.idle
        autofocus: true
        onEdited: (text) => { if (view.form) view.form.name = text }
    }

    Column {
        width: view.width
        spacing: 8
        PatFormCaption { text: "有效期" }
        VurireSegmentedTray {
            objectName: "pat-expiry"
            width: parent.width
            enabled: view.idle
            items: view.form ? view.form.expiryItems : []
            onActivated: (index, value) => { if (view.form) view.form.chooseExpiry(value) }
        }
    }

    Column {
        width: view.width
        spacing: 8
        PatFormCaption { text: "岚驿范围" }
        PatSwitchRow {
            objectName: "pat-all-orvanes"
            width: parent.width
            text: "全部已加入岚驿"
            checked: view.form ? view.form.allSpaces : true
            enabled: view.idle
            onToggled: (on) => { if (view.form) view.form.allSpaces = on }
        }
        Flow {
            objectName: "pat-orvane-chips"
            visible: view.form ? !view.form.allSpaces && view.form.hasSpaces : false
            width: parent.width
            spacing: 8
            Repeater {
                model: view.form ? view.form.spaces : null
                delegate: PatSpaceChip {
                    required property patSpaceRow row
                    objectName: "pat-orvane-" + row.spaceId
                    text: row.name
                    selected: row.selected
                    enabled: view.idle
                    onClicked: { if (view.form) view.form.toggleSpace(row.spaceId) }
                }
            }
        }
        KitText {
            objectName: "pat-no-orvanes-hint"
            visible: view.form ? !view.form.allSpaces && !view.form.hasSpaces : false
            width: parent.width
            text: "暂无可选岚驿"
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(13, 400)
        }
    }

    PatSwitchRow {
        objectName: "pat-allow-personal"
        width: view.width
        text: "允许个人范围"
        checked: view.form ? view.form.allowPersonalScope : true
        enabled: view.idle
        onToggled: (on) => { if (view.form) view.form.allowPersonalScope = on }
    }

    Column {
        width: view.width
        spacing: 2
        PatFormCaption { text: "能力权限" }
        Repeater {
            model: view.form ? view.form.scopes : null
            delegate: PatScopeCheckRow {
                required property patScopeRow row
                objectName: "pat-scope-" + row.wire
                width: view.width
                title: row.label
                description: row.description
                sensitive: row.sensitive
                checked: row.checked
                enabled: view.idle
                onToggled: { if (view.form) view.form.toggleScope(row.wire) }
            }
        }
    }

    KitText {
        objectName: "pat-create-error"
        visible: text !== ""
        width: view.width
        wrapMode: Text.Wrap
        maximumLineCount: 3
        text: view.form ? view.form.errorText : ""
        color: Tokens.palette.danger
        font: Tokens.labelFont(13, 500)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
