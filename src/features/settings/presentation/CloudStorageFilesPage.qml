pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// One view of the user's files on the service, with selection and purge;
// pushed by the storage page under "cloud-storage-files-…".
Item {
    id: root
    objectName: "CloudStorageFilesPage"
    property cloudFilesRoute route

    CloudFilesHandle {
        id: handle
        key: root.route
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        CloudStorageFilesPageBody {
            controller: handle.controller
        }
    }
}
