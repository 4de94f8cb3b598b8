import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The card of a bot's account: holds the bot card's controller and builds
// the card once it is there.
Item {
    id: root
    required property string userId
    property bool inSheet: true
    // function (text): posts a console command into the hall; absent outside the hall.
    property var sendBotCommand: null
    // The sheet closes before a command is posted or the settings open.
    signal closeRequested()
    signal settingsRequested(string botId, string orvaneId, string orvaneName)
    signal profileEditRequested(string botId, string orvaneId)

    implicitHeight: loader.item ? (loader.item as Item).implicitHeight : 0

    // The bot's profile was edited elsewhere: the card is fetched again.
    function profileUpdated() {
        if (handle.controller)
            handle.controller.profileUpdated()
    }

    BotCardHandle {
        id: handle
        key: root.userId
    }
    Loader {
        id: loader
        width: root.width
        active: !!handle.controller
        sourceComponent: Component {
            ChatBotCardBody {
                width: root.width // qmllint disable unqualified
                controller: handle.controller // qmllint disable unqualified
                inSheet: root.inSheet // qmllint disable unqualified
                sendBotCommand: root.sendBotCommand // qmllint disable unqualified
                onCloseRequested: root.closeRequested() // qmllint disable unqualified
                onSettingsRequested: function (botId, orvaneId, orvaneName) {
                    root.settingsRequested(botId, orvaneId, orvaneName) // qmllint disable unqualified
                }
                onProfileEditRequested: function (botId, orvaneId) {
                    root.profileEditRequested(botId, orvaneId) // qmllint disable unqualified
                }
            }
        }
    }
}
