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

    ChatBackgroundHandle { id: current }

    ChatWallpaper {
        id: wallpaper
        objectName: "chat-wallpaper"
        anchors.fill: parent
        presetId: root.useSettings ? root.presetId : (current.controller ? current.controller.presetId : "canvas")
        brightness: root.useSettings ? root.brightness : (current.controller ? current.controller.brightness : 0)
        dark: Tokens.palette.isDark
        pageBackground: Tokens.palette.background
        pixelRatioCap: root.pixelRatioCap
    }
}
