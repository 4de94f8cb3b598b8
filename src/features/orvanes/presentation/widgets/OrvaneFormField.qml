import QtQuick
import Orvane.Design
import Orvane.Widgets

// One labelled single-line field of a space dialog, with its error under it.
Column {
    id: root
    property string label: ""
    property string hint: ""
    property string error: ""
    property int maxLength: 32767
    property alias text: input.text
    property alias input: input
    signal accepted()

    width: parent ? parent.width : 360
    spacing: 6

    KitText {
        text: root.label
        color: Tokens.palette.textSecondary
        font.pixelSize: 13
        font.weight: Font.Medium
    }
    RoundRect {
        id: frame
        // A password field is announced by its frame: by its label, and
        // without its text. The input itself would hand the typed password
        // to any assistive client that asks it for its text.
        readonly property bool secret: input.echoMode === TextInput.Password
        Accessible.ignored: !frame.secret
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        Accessible.description: root.error
        Accessible.passwordEdit: KitRules.passwordEditAnnounced
        Accessible.focusable: true
        Accessible.focused: input.activeFocus
        width: parent.width
        height: 46
        radius: 12
        color: Tokens.palette.fill
        border.width: input.activeFocus || root.error !== "" ? 1 : 0
        border.color: root.error !== "" ? Tokens.palette.danger : Tokens.palette.accent
        TextInput {
            id: input
            objectName: root.objectName + "-input"
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            verticalAlignment: TextInput.AlignVCenter
            maximumLength: root.maxLength
            clip: true
            color: Tokens.palette.textPrimary
            font.pixelSize: 15
            font.weight: Font.Medium
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.ignored: frame.secret
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.error
            onAccepted: root.accepted()
            KitText {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0
                text: root.hint
                color: Tokens.palette.textTertiary
                font.pixelSize: 15
                font.weight: Font.Normal
            }
        }
    }
    KitText {
        objectName: root.objectName + "-error"
        width: parent.width
        visible: root.error !== ""
        text: root.error
        wrapMode: Text.Wrap
        color: Tokens.palette.danger
        font.pixelSize: 12
        font.weight: Font.Normal
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.error
    }
}
