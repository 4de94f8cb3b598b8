import QtQuick
import Orvane.Design
import Orvane.Widgets

// One scope of the create form: its check box, the label (in the danger
// colour when sensitive) and the description under it; a tap anywhere on it
// toggles it.
Pressable {
    id: row
    property string title: ""
    property string description: ""
    property bool sensitive: false
    property bool checked: false
    signal toggled()

    shape: "rect"
    pressedScale: 0.99
    label: row.title
    implicitHeight: texts.implicitHeight + 16
    height: implicitHeight
    opacity: row.enabled ? 1 : 0.5
    onClicked: row.toggled()
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: row.checked
    Accessible.name: row.title
    Accessible.description: row.description

    OrvaneCheckbox {
        id: box
        x: 2
        y: 9
        checked: row.checked
        tappable: false
    }
    Column {
        id: texts
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        y: 8
        spacing: 2
        KitText {
            width: parent.width
            text: row.title
            color: row.sensitive ? Tokens.palette.danger : Tokens.palette.textPrimary
            font: Tokens.labelFont(14, 600)
        }
        KitText {
            width: parent.width
            text: row.description
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(12.5, 400)
        }
    }
}
