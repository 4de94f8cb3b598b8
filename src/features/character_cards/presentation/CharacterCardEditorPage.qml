pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The editor of one card, opened under the key of the seed the library left
// (the card, a template, a file read for review; none: a new card). Closes
// with true after a save.
Item {
    id: root
    objectName: "CharacterCardEditorPage"
    property string opening: ""

    CharacterCardEditorHandle {
        id: handle
        key: root.opening
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        CharacterCardEditorPageBody {
            controller: handle.controller
        }
    }
}
