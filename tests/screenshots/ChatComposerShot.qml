import QtQuick
import Orvane.Design
import Orvane.Chat

// The hall's composer at the bottom of the page, with the text the shot types.
Rectangle {
    id: root
    property string conversationId: ""
    property string typed: ""

    color: Tokens.palette.background

    ChatComposerHandle {
        id: handle
        key: root.conversationId
    }
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: Math.min(parent.width - 24, 720)
        active: !!handle.controller
        sourceComponent: Component {
            ChatComposer {
                id: composer
                controller: handle.controller // qmllint disable unqualified
                Component.onCompleted: {
                    composer.input.text = root.typed // qmllint disable unqualified
                    composer.input.cursorPosition = composer.input.length
                }
            }
        }
    }
}
