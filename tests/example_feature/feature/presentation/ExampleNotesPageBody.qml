import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Example

// The notes page itself: layout and bindings over its controller, which it
// is given (required, never null). Rows are gadgets, the filter an enum.
Item {
    id: root
    objectName: "notesBody"

    required property ExampleNotesController controller

    function addNote() {
        if (root.controller.add(titleField.text))
            titleField.clear()
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        KitText {
            text: "便签"
            font: Tokens.titleFont(20, 600)
            color: Tokens.palette.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        KitText {
            objectName: "openCount"
            text: "未完成 " + root.controller.openCount
            color: Tokens.palette.textSecondary
            Accessible.name: text
        }

        Row {
            spacing: 10
            OrvaneSwitch {
                id: openOnly
                objectName: "openOnly"
                checked: root.controller.filter === ExampleNotesController.Open
                Accessible.name: "只看未完成"
                onToggled: root.controller.filter = openOnly.checked ? ExampleNotesController.Open : ExampleNotesController.All
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "只看未完成"
                color: Tokens.palette.textPrimary
                Accessible.ignored: true
            }
        }

        Row {
            spacing: 8

            OrvaneTextField {
                id: titleField
                objectName: "titleField"
                width: 220
                placeholderText: "标题"
                Accessible.name: "标题"
                onAccepted: root.addNote()
            }

            InkButton {
                id: addButton
                objectName: "addButton"
                text: "添加"
                buttonHeight: 40
                busy: root.controller.adding.busy
                onClicked: root.addNote()
            }
        }

        KitText {
            objectName: "errorLine"
            width: parent.width
            visible: text.length > 0
            text: root.controller.adding.error
            wrapMode: Text.Wrap
            maximumLineCount: 3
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
            delegate: Item {
                id: row
                required property exampleNoteRow note
                width: ListView.view.width
                height: 40
                Accessible.role: Accessible.ListItem
                Accessible.name: row.note.title
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: row.note.title
                    font.pixelSize: 15
                    font.strikeout: row.note.done
                    color: Tokens.palette.textPrimary
                }
            }
        }
    }
}
