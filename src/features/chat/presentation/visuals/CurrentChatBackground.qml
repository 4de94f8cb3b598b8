import QtQuick
import Orvane.Providers

// The wallpaper chosen in the appearance settings, followed as it changes.
Item {
    id: root
    readonly property string presetId: handle.controller ? handle.controller.presetId : "canvas"
    readonly property real brightness: handle.controller ? handle.controller.brightness : 0
    ChatBackgroundHandle {
        id: handle
    }
}
