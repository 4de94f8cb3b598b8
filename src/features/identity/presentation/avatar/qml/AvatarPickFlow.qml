import QtQuick
import Orvane.Widgets
import Orvane.Identity

// The one way an avatar image is chosen: pick a photo, crop it on the crop
// page, and hand back the cropped PNG's path. `picked` carries the path,
// `cancelled` tells that the user gave up (or nothing could be picked).
Item {
    id: flow
    property string title: "更换头像"
    // The avatar services, for an uploader beside the flow.
    readonly property AvatarMediaController media: mediaHandle.controller

    signal picked(string path)
    signal cancelled()

    function start() {
        picker.pick()
    }

    AvatarMediaHandle {
        id: mediaHandle
    }

    AvatarPicker {
        id: picker
        title: flow.title
        context: flow
        media: flow.media
        onCancelled: flow.cancelled()
        onCropRequested: function (imagePath, workDirectory) {
            const nav = OrvaneModals.navigatorOf(flow)
            if (!nav) {
                flow.cancelled()
                return
            }
            const promise = nav.orvaneRoute(cropPage, "avatar-crop",
                                            {"imagePath": imagePath, "workDirectory": workDirectory})
            promise.then(function (result) {
                if (typeof result === "string" && result !== "")
                    flow.picked(result)
                else
                    flow.cancelled()
            })
        }
    }

    Component {
        id: cropPage
        AvatarCropPage {}
    }
}
