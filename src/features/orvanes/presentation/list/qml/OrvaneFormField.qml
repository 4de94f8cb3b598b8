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
        font: Tokens.v2.label(13, color, 500).font
    }
    Rectangle {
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
            font: Tokens.v2.label(15, color, 500).font
            selectByMouse: true
            activeFocusOnTab: true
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
                font: Tokens.v2.label(15, color, 400).font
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
        font: Tokens.v2.label(12, color, 400).font
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.error
    }
}
