import QtQuick
import Orvane.Editor

// An obscured API key field with the paste button at its end. `keyText`
// follows the owner's state; typing and pasting both report `edited`.
Row {
    id: row
    property string fieldName: ""
    property string hint: ""
    property string keyText: ""
    property int maxLength: 512
    property bool fieldEnabled: true
    signal edited(string text)
    spacing: 6

    SyncedEditorField {
        id: keyField
        objectName: row.fieldName
        width: row.width - paste.width - row.spacing
        label: "API Key"
        hint: row.hint
        value: row.keyText
        maxLength: row.maxLength
        obscure: true
        fieldEnabled: row.fieldEnabled
        onEdited: function (text) { row.edited(text) }
    }
    ApiKeyPasteButton {
        id: paste
        anchors.bottom: keyField.bottom
        anchors.bottomMargin: 6
        onPasted: function (text) {
            keyField.setText(text)
            row.edited(text)
        }
    }
}
