import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Example

// The example page: a typed handle, a list over the controller's model, and
// one action with its busy and error state. Layout and bindings only.
Item {
    id: root

    readonly property ExampleNotesController controller: handle.controller
    readonly property bool busy: root.controller ? root.controller.adding.busy : false

    ExampleNotesHandle {
        id: handle
    }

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
            text: "未完成 " + (root.controller ? root.controller.openCount : 0)
            color: Tokens.palette.textSecondary
            Accessible.name: text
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
                enabled: root.controller ? !root.busy : false
                Accessible.name: text
                onClicked: {
                    if (root.controller && root.controller.add(titleField.text))
                        titleField.clear()
                }
            }
        }

        Label {
            objectName: "errorLine"
            visible: text.length > 0
            text: root.controller ? root.controller.adding.error : ""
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
            model: root.controller ? root.controller.notes : null
            delegate: ItemDelegate {
                id: row
                required property string title
                required property bool done
                width: ListView.view.width
                Accessible.name: row.title
                contentItem: Label {
                    text: row.title
                    textFormat: Text.PlainText
                    font.strikeout: row.done
                    color: Tokens.palette.textPrimary
                }
            }
        }
    }
}
