import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Editor

// A labelled text field of an editor page, with its error line. The length
// limit is enforced without a counter; an obscured field has one line.
Column {
    id: field
    property string label: ""
    // The text; set it with setText().
    readonly property string text: field.singleLine ? line.text : input.text
    function setText(value: var) {
        if (field.singleLine)
            line.text = value
        else
            input.text = value
    }
    property string hint: ""
    property int maxLines: 1
    property int minLines: 0
    property int maxLength: 0
    property bool fieldEnabled: true
    property string errorText: ""
    property bool autofocus: false
    property bool obscure: false
    property string accessibleName: field.label
    signal edited(string text)

    readonly property int lines: Editor.minLinesFor(field.maxLines, field.minLines, field.obscure)
    readonly property int maximumLines: Editor.maxLinesFor(field.maxLines, field.minLines, field.obscure)
    readonly property bool hasError: field.errorText.length > 0
    readonly property bool singleLine: field.maximumLines <= 1
    readonly property bool focused: line.activeFocus || input.activeFocus
    spacing: 0

    // A press anywhere in the box focuses the field, the caret where the
    // press was (after the last character below the text, at the nearer end
    // of a single line).
    function focusAt(x: real, y: real): void {
        if (!field.fieldEnabled)
            return
        if (field.singleLine) {
            line.forceActiveFocus(Qt.MouseFocusReason)
            // Presses on the line's own text reach the line; this is the padding
            // around it: before the text or after it.
            line.cursorPosition = x <= scroller.x ? 0 : line.length
        } else {
            input.forceActiveFocus(Qt.MouseFocusReason)
            // In the box's coordinates: the text area starts at the scroller.
            input.cursorPosition = input.positionAt(x - scroller.x + scroller.contentX, y - scroller.y + scroller.contentY)
        }
    }

    // Keeps the caret, with a margin, inside the page's scroll view.
    function revealCaret(): void {
        if (field.singleLine && line.activeFocus)
            Editor.revealFieldArea(field, line, line.cursorRectangle)
        else if (!field.singleLine && input.activeFocus)
            Editor.revealFieldArea(field, input, input.cursorRectangle)
    }

    Text {
        visible: field.label.length > 0
        leftPadding: 2
        bottomPadding: 7
        text: field.label
        textFormat: Text.PlainText
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(13, 500)
    }
    // An obscured field is announced by its box: by its name, and without
    // its text, which the line itself would hand to any assistive client.
    ContinuousRect {
        id: box
        width: field.width
        Accessible.ignored: !field.obscure
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleName.length > 0 ? field.accessibleName : field.hint
        Accessible.description: field.errorText
        Accessible.passwordEdit: KitRules.passwordEditAnnounced
        Accessible.focusable: true
        Accessible.focused: line.activeFocus
        readonly property real lineHeight: 15 * 1.5
        height: field.singleLine ? lineHeight + 26
                                 : Math.min(Math.max(input.contentHeight, lineHeight * field.lines), lineHeight * field.maximumLines) + 26
        radius: 14
        color: Qt.rgba(Tokens.palette.fill.r, Tokens.palette.fill.g, Tokens.palette.fill.b, field.fieldEnabled ? 1 : 0.5)
        borderWidth: !field.fieldEnabled ? 0 : field.focused ? 1.5 : field.hasError ? 1 : 0
        borderColor: field.focused ? (field.hasError ? Tokens.palette.danger : Tokens.palette.accent)
                                        : Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.6)

        // The padding around the text takes presses too.
        MouseArea {
            objectName: "v2-field-box"
            anchors.fill: parent
            enabled: field.fieldEnabled
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => field.focusAt(mouse.x, mouse.y)
        }
        Flickable {
            id: scroller
            x: 14
            y: 13
            width: box.width - 28
            height: box.height - 26
            contentHeight: input.contentHeight
            clip: true
            interactive: contentHeight > height
            TextEdit {
                id: input
                visible: !field.singleLine
                width: scroller.width
                // As tall as the box's text area at least, so that a press on
                // a line not yet written lands in the text.
                height: Math.max(input.contentHeight, scroller.height)
                enabled: field.fieldEnabled
                focus: field.autofocus && !field.singleLine
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Tokens.palette.textPrimary
                selectionColor: Tokens.palette.accentSoft
                font: Tokens.labelFont(15, 400)
                cursorDelegate: Rectangle { width: 2; color: Tokens.palette.accent }
                activeFocusOnTab: !field.singleLine
                Accessible.role: Accessible.EditableText
                Accessible.name: field.accessibleName.length > 0 ? field.accessibleName : field.hint
                onTextChanged: {
                    if (field.maxLength > 0 && input.text.length > field.maxLength) {
                        input.cutToLength(Math.min(input.cursorPosition, field.maxLength))
                        return
                    }
                    field.edited(input.text)
                }
                // Keeps the first maxLength characters with the caret at `at`.
                function cutToLength(at: int): void {
                    input.remove(field.maxLength, input.length)
                    input.cursorPosition = at
                }
                onCursorRectangleChanged: {
                    if (cursorRectangle.y < scroller.contentY)
                        scroller.contentY = cursorRectangle.y
                    else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                        scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height
                    field.revealCaret()
                }
                onActiveFocusChanged: field.revealCaret()
                Text {
                    visible: input.text.length === 0
                    text: field.hint
                    textFormat: Text.PlainText
                    color: Tokens.palette.textTertiary
                    font: input.font
                    Accessible.ignored: true
                }
            }
            TextInput {
                id: line
                visible: field.singleLine
                width: scroller.width
                enabled: field.fieldEnabled
                focus: field.autofocus && field.singleLine
                clip: true
                maximumLength: field.maxLength > 0 ? field.maxLength : 32767
                echoMode: field.obscure ? TextInput.Password : TextInput.Normal
                passwordCharacter: "•"
                color: Tokens.palette.textPrimary
                selectionColor: Tokens.palette.accentSoft
                font: Tokens.labelFont(15, 400)
                cursorDelegate: Rectangle { width: 2; color: Tokens.palette.accent }
                activeFocusOnTab: field.singleLine
                Accessible.ignored: field.obscure
                Accessible.role: Accessible.EditableText
                Accessible.name: field.accessibleName.length > 0 ? field.accessibleName : field.hint
                onTextEdited: field.edited(text)
                onCursorRectangleChanged: field.revealCaret()
                onActiveFocusChanged: field.revealCaret()
                Text {
                    visible: line.text.length === 0
                    text: field.hint
                    textFormat: Text.PlainText
                    color: Tokens.palette.textTertiary
                    font: line.font
                    Accessible.ignored: true
                }
            }
        }
    }
    Item { width: 1; height: 6; visible: field.hasError }
    Row {
        visible: field.hasError
        spacing: 5
        KitIcon { y: 1; width: 14; height: 14; name: "error-outline"; color: Tokens.palette.danger; Accessible.ignored: true }
        Text {
            width: field.width - 19
            text: field.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.danger
            font: Tokens.labelFont(12.5, 500)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: field.errorText
        }
    }
}
