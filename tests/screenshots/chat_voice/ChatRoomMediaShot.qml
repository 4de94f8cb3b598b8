import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The conversation page with its voice and image pieces in one state:
// "bubble" (Lin's voice message playing), "recording" (held, dragged a
// little left), "locked" (slid up) or "preview" (the send preview over the page).
Item {
    id: shot
    required property string conversationId
    required property var pickedMedia
    required property string voiceId

    // A route of a navigator, as the shell opens it, so that sheets open over it.
    property ChatPage page: null
    OrvaneNavigator {
        anchors.fill: parent
        initialPage: Component {
            ChatPage {
                id: roomPage
                conversationId: shot.conversationId
                Component.onCompleted: shot.page = roomPage
            }
        }
    }
    Component {
        id: previewSheet
        ImageSendPreview {}
    }

    function openDemo(scene: var) {
        const c = shot.page ? shot.page.controller : null
        if (!c)
            return
        const mic = Qt.point(shot.width - 37, shot.height - c.barBottom - 27)
        if (scene === "bubble") {
            c.voice.toggleMessage(shot.voiceId)
        } else if (scene === "recording") {
            c.recorder.pointerDown(mic)
            c.recorder.pointerMove(Qt.point(mic.x - 52, mic.y))
        } else if (scene === "locked") {
            c.recorder.pointerDown(mic)
            c.recorder.pointerMove(Qt.point(mic.x, mic.y - 110))
            c.recorder.pointerUp()
        } else if (scene === "preview") {
            previewRequest.open(shot.page)
        }
    }
    OrvaneBottomSheet {
        id: previewRequest
        content: previewSheet
        ModalProperty { name: "media"; value: shot.pickedMedia }
        ModalProperty { name: "actionLabel"; value: "添加" }
    }
}
