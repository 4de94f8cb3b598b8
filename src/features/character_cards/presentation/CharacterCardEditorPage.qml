pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The editor of one card, opened with a seed (the card, a template, a file
// read for review, or nothing for a new card). Closes with true after a save.
Item {
    id: root
    objectName: "CharacterCardEditorPage"
    property characterCardEditorSeed seed

    CharacterCardEditorHandle {
        id: handle
        key: root.seed
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        CharacterCardEditorPageBody {
            controller: handle.controller
        }
    }
}
