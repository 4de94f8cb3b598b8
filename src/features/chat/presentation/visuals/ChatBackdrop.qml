import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The chat wallpaper. With `useSettings` it shows `presetId` and
// `brightness`; otherwise it follows the chosen wallpaper of the appearance
// settings. It ignores pointers.
Item {
    id: root
    property bool useSettings: false
    property string presetId: "canvas"
    property real brightness: 0
    property real pixelRatioCap: 3

    Accessible.ignored: true
    enabled: false

    // Only a backdrop without settings of its own watches the chosen one.
    Loader {
        id: follow
        active: !root.useSettings
        sourceComponent: Component {
            CurrentChatBackground {}
        }
    }
    readonly property CurrentChatBackground current: follow.item as CurrentChatBackground

    ChatWallpaper {
        id: wallpaper
        objectName: "chat-wallpaper"
        anchors.fill: parent
        presetId: root.useSettings ? root.presetId : (root.current ? root.current.presetId : "canvas")
        brightness: root.useSettings ? root.brightness : (root.current ? root.current.brightness : 0)
        dark: Tokens.palette.isDark
        pageBackground: Tokens.palette.background
        pixelRatioCap: root.pixelRatioCap
    }
}
