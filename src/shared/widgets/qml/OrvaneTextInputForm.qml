import QtQuick
import Orvane.Design
import Orvane.Widgets

// The one-line text prompt inside a dialog: the field with its counter, then
// "取消" and the confirm button. Confirms with the trimmed text; an empty one
// closes with none unless empty answers are allowed.
Column {
    id: form
    property OrvaneModalRoute route: null
    property string hint: ""
    property int maxLength: 100
    property string initialValue: ""
    property string confirmLabel: "确定"
    property bool allowEmpty: false

    function confirm() {
        if (!form.route)
            return
        if (KitRules.textPromptAccepts(field.text, form.allowEmpty))
            form.route.close(KitRules.textPromptValue(field.text, form.allowEmpty))
        else
            form.route.dismiss()
    }

    width: parent ? parent.width : 360
    spacing: 6

    RoundRect {
        width: parent.width
        height: 48
        radius: 12
        color: Tokens.palette.fill
        border.width: field.activeFocus ? 1 : 0
        border.color: Tokens.palette.accent
        TextInput {
            id: field
            objectName: "text-input-dialog-field"
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            verticalAlignment: TextInput.AlignVCenter
            text: form.initialValue
            maximumLength: form.maxLength
            focus: true
            clip: true
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(16, 500)
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: form.hint
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: form.confirm()
            Component.onCompleted: forceActiveFocus()
            KitText {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.text.length === 0
                text: form.hint
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(16, 400)
            }
        }
    }
    KitText {
        objectName: "text-input-dialog-counter"
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: field.text.length + "/" + form.maxLength
        color: Tokens.palette.textTertiary
        font: Tokens.numberFont(11, 500)
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        topPadding: 6
        QuietButton {
            text: "取消"
            tint: "transparent"
            onClicked: {
                if (form.route)
                    form.route.dismiss()
            }
        }
        InkButton {
            objectName: "text-input-dialog-confirm"
            text: form.confirmLabel
            buttonHeight: 40
            onClicked: form.confirm()
        }
    }
}
