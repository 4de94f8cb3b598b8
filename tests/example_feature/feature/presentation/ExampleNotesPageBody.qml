import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Example

// The notes page itself: layout and bindings over its controller, which it
// is given (required, never null). Rows are gadgets, the filter an enum.
Item {
    id: root
    objectName: "notesBody"

    required property ExampleNotesController controller

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: "便签"
            font.pixelSize: 20
            color: Tokens.palette.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Label {
            objectName: "openCount"
            text: "未完成 " + root.controller.openCount
            color: Tokens.palette.textSecondary
            Accessible.name: text
        }

        Switch {
            objectName: "openOnly"
            text: "只看未完成"
            checked: root.controller.filter === ExampleNotesController.Open
            Accessible.name: text
            onToggled: root.controller.filter = checked ? ExampleNotesController.Open : ExampleNotesController.All
        }

        Row {
            spacing: 8

            TextField {
                id: titleField
                objectName: "titleField"
                width: 220
                placeholderText: "标题"
                Accessible.name: "标题"
                onAccepted: addButton.clicked()
            }

            Button {
                id: addButton
                objectName: "addButton"
                text: "添加"
                enabled: !root.controller.adding.busy
                Accessible.name: text
                onClicked: {
                    if (root.controller.add(titleField.text))
                        titleField.clear()
                }
            }
        }

        Label {
            objectName: "errorLine"
            visible: text.length > 0
            text: root.controller.adding.error
            textFormat: Text.PlainText
            color: Tokens.palette.danger
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "notesList"
            width: parent.width
            height: 300
            clip: true
            activeFocusOnTab: true
            model: root.controller.notes
            delegate: ItemDelegate {
                id: row
                required property exampleNoteRow note
                width: ListView.view.width
                Accessible.name: row.note.title
                contentItem: Label {
                    text: row.note.title
                    textFormat: Text.PlainText
                    font.strikeout: row.note.done
                    color: Tokens.palette.textPrimary
                }
            }
        }
    }
}
