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
            if (!OrvaneModals.navigatorOf(flow)) {
                flow.cancelled()
                return
            }
            cropImage.value = imagePath
            cropDirectory.value = workDirectory
            cropRoute.push(flow)
        }
    }
    OrvanePush {
        id: cropRoute
        pageComponent: cropPage
        name: "avatar-crop"
        ModalProperty { id: cropImage; name: "imagePath" }
        ModalProperty { id: cropDirectory; name: "workDirectory" }
        onDecided: (result) => {
            if (typeof result === "string" && result !== "")
                flow.picked(result)
            else
                flow.cancelled()
        }
        onDismissed: flow.cancelled()
    }

    Component {
        id: cropPage
        AvatarCropPage {}
    }
}
