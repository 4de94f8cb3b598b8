import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// A labelled sign-in field. A password field lets through only visible
// ASCII (with a 4-second hint when something was dropped) and asks the host
// for secure keyboard entry while it has focus.
FocusScope {
    id: root

    property string label: ""
    // The text as the page holds it; edits come back through edited().
    property string value: ""
    property string hint: ""
    property string errorText: ""
    property bool obscure: false
    property bool password: false
    property bool digitsOnly: false
    property bool emailKeyboard: false
    property int maxLength: 32767
    property real letterSpacing: 0
    property bool autofocus: false
    property bool fieldEnabled: true
    // The eye at the field's end that shows or hides the text (open while hidden).
    property bool eyeToggle: false
    // Where Tab goes from this field (the next field in tree order when none).
    property Item tabTarget: null
    readonly property string text: input.text
    readonly property bool asciiHintShown: hintTimer.running
    readonly property alias input: input

    signal edited(string text)
    signal submitted()
    signal eyeToggled()

    function showNonAsciiHint() {
        hintTimer.restart()
    }

    implicitWidth: 320
    implicitHeight: column.implicitHeight
    activeFocusOnTab: false

    onValueChanged: {
        if (input.text !== root.value)
            input.text = root.value
    }
    Component.onCompleted: {
        input.text = root.value
        if (root.autofocus)
            input.forceActiveFocus()
    }
    Component.onDestruction: {
        if (root.password)
            AuthFields.syncSecureInput(false)
    }

    Timer {
        id: hintTimer
        interval: 4000
    }
    // Brings a field that just took focus into view, once the layout settled.
    Timer {
        id: revealTimer
        interval: 120
        onTriggered: {
            if (input.activeFocus)
                AuthFields.reveal(root, KitRules.keyboardHeight)
        }
    }
    Connections {
        target: KitRules
        function onKeyboardChanged() {
            if (input.activeFocus && KitRules.keyboardHeight > 0)
                revealTimer.restart()
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Text {
            text: root.label
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Tokens.palette.textSecondary
            textFormat: Text.PlainText
        }

        // A password field is announced by its frame: by its label, and
        // without its text. The input itself would hand the typed password
        // to any assistive client that asks for its text.
        RoundRect {
            id: frame
            width: parent.width
            height: 48
            radius: 14
            color: Tokens.palette.fill
            Accessible.ignored: !root.password
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.errorText
            Accessible.passwordEdit: root.obscure && KitRules.passwordEditAnnounced
            Accessible.focusable: true
            Accessible.focused: input.activeFocus
            border.width: input.activeFocus ? 1.5 : 0
            border.color: Tokens.palette.accent
            opacity: root.fieldEnabled ? 1 : 0.6

            OrvaneTextField {
                id: input
                surface: "none"
                // The frame above dims a disabled field already.
                opacity: 1
                selectedTextColor: input.palette.highlightedText
                anchors.left: parent.left
                anchors.right: suffixLoader.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 6
                focus: true
                enabled: root.fieldEnabled
                background: null
                color: Tokens.palette.textPrimary
                placeholderText: root.hint
                placeholderTextColor: Tokens.palette.textTertiary
                selectionColor: Tokens.palette.accentSoft
                font.pixelSize: 15
                font.letterSpacing: root.letterSpacing
                maximumLength: root.maxLength
                echoMode: root.obscure ? TextInput.Password : TextInput.Normal
                passwordCharacter: "•"
                inputMethodHints: root.password ? AuthFields.passwordHints
                                  : root.digitsOnly ? AuthFields.digitHints
                                  : root.emailKeyboard ? AuthFields.emailHints : Qt.ImhNone
                activeFocusOnTab: true
                Accessible.ignored: root.password
                Accessible.name: root.label
                Accessible.description: root.errorText

                onTextEdited: {
                    if (AuthFields.filterEdit(input, root.password, root.digitsOnly))
                        root.showNonAsciiHint()
                    root.edited(input.text)
                }
                onAccepted: root.submitted()
                Keys.onTabPressed: (event) => {
                    event.accepted = root.tabTarget !== null
                    if (root.tabTarget)
                        root.tabTarget.forceActiveFocus(Qt.TabFocusReason)
                }
                onActiveFocusChanged: {
                    if (root.password)
                        AuthFields.syncSecureInput(input.activeFocus)
                    if (input.activeFocus)
                        revealTimer.restart()
                }
            }

            Item {
                id: suffixLoader
                objectName: root.objectName + "-eye"
                visible: root.eyeToggle
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: root.eyeToggle ? 32 : 0
                height: 32
                activeFocusOnTab: root.eyeToggle
                Accessible.ignored: !root.eyeToggle
                Accessible.role: Accessible.Button
                Accessible.name: root.obscure ? "显示密码" : "隐藏密码"
                Accessible.onPressAction: root.eyeToggled()
                Keys.onReturnPressed: root.eyeToggled()
                Keys.onSpacePressed: root.eyeToggled()
                RoundRect {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: suffixLoader.activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                }
                KitIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: root.obscure ? "eye" : "eye-off"
                    color: Tokens.palette.textTertiary
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.eyeToggled()
                }
            }
        }

        Row {
            id: message
            readonly property string shown: root.errorText.length > 0 ? root.errorText
                                            : (root.password && hintTimer.running
                                               ? "密码仅支持英文、数字与符号，不能包含空格或中文。" : "")
            visible: shown.length > 0
            spacing: 6
            width: parent.width

            KitIcon {
                name: "info"
                size: 14
                color: Tokens.palette.danger
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: root.objectName + "-message"
                width: parent.width - 20
                text: message.shown
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tokens.palette.danger
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !message.visible
            }
        }
    }
}
