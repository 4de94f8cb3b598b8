import QtQuick
import Orvane.Editor

// An editor field whose text follows the owner's state (`value`) without
// fighting the typing: it is set only when the two differ.
V2EditorField {
    id: field
    property string value: ""
    onValueChanged: field.syncValue()
    Component.onCompleted: field.syncValue()
    function syncValue(): void {
        if (field.text !== field.value)
            field.setText(field.value)
    }
}
