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
