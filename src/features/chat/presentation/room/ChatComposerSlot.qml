import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The bottom bar: the composer of the conversation (or its alert when the
// user may not write here), measured by the page.
Item {
    id: root
    required property ChatPageController controller

    height: composer.implicitHeight
    ChatComposer {
        id: composer
        x: 0
        width: parent.width
        controller: root.controller.composer
        inputTap: function () { root.controller.inputTapped() }
        recording: root.controller.recorder.recording
        micBusy: root.controller.recorder.starting || root.controller.recorder.busy
        micPointerDown: function (p) { root.controller.recorder.pointerDown(p) }
        micPointerMove: function (p) { root.controller.recorder.pointerMove(p) }
        micPointerUp: function (p) { root.controller.recorder.pointerUp() }
        micPointerCancel: function (p) { root.controller.recorder.pointerCancel() }
        // Sheets the composer opens (the image source, the send preview) show over it.
        Component.onCompleted: root.controller.composer.view = composer
    }
    Connections {
        target: root.controller
        function onFocusInputRequested() {
            composer.input.forceActiveFocus()
        }
        function onUnfocusInputRequested() {
            composer.input.focus = false
        }
    }
}
