pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// 贴纸: the signed-in user's sticker editor, pushed under "sticker-editor".
Item {
    id: root
    objectName: "StickerEditorPage"

    StickerEditorHandle {
        id: handle
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: handle.controller ? handle.controller.ready : false
        StickerEditorPageBody {
            controller: handle.controller
        }
    }
}
