pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// One category of this device's attachment cache, pushed as
// "attachment-cache-<category>".
Item {
    id: root
    objectName: "AttachmentCacheCategoryPage"
    // The category's name: "image", "thumbnail", "voice", "video", "file" or "other".
    property string category

    CacheCategoryHandle {
        id: handle
        key: root.category
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        AttachmentCacheCategoryPageBody {
            controller: handle.controller
        }
    }
}
