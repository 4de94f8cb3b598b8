import QtQuick
import Orvane.LocalDirectPages

// The private chat with a question sent and its reply halfway through streaming.
Item {
    id: root
    required property string botId

    LocalDirectChatHandle {
        id: handle
        key: root.botId
    }
    LocalDirectChatPage {
        anchors.fill: parent
        botId: root.botId
    }
    // qmllint disable unqualified
    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            const chat = handle.controller
            if (chat && !chat.threadLoading && chat.botFound) {
                chat.send("帮我排一个周末读书计划")
                stop()
            }
        }
    }
    // qmllint enable unqualified
}
