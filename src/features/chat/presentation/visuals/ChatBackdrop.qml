import QtQuick
import QtQml.Models
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Providers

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
    Instantiator {
        id: follow
        active: !root.useSettings
        delegate: ChatBackgroundHandle {}
    }
    readonly property ChatBackgroundController current: follow.object ? (follow.object as ChatBackgroundHandle).controller : null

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
