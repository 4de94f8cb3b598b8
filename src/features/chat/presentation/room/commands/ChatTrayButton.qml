import QtQuick
import Orvane.Design
import Orvane.Widgets

// One tray button: a coloured square with the action's glyph over its label;
// it rises in after the buttons before it.
Pressable {
    id: root
    property string itemId: ""
    property string glyph: ""
    property string colour: "accent"
    property int position: 1
    property bool shown: false
    readonly property color tint: root.colour === "violet" ? Tokens.palette.violet
                                : root.colour === "warning" ? Tokens.palette.warning
                                : root.colour === "success" ? Tokens.palette.success
                                : Tokens.palette.accent
    // 0 hidden .. 1 in place; each button starts 40 ms after the one before.
    property real entrance: 0

    objectName: "chat-tray-" + root.itemId
    height: 76
    radius: 14
    pressedScale: 0.94
    opacity: root.entrance
    transform: Translate { y: 14 * (1 - root.entrance) }

    onShownChanged: root.enter()
    Component.onCompleted: root.enter()
    function enter() {
        rise.stop()
        if (!root.shown || !AmbientMotion.accents) {
            root.entrance = root.shown ? 1 : 0
            return
        }
        root.entrance = 0
        rise.start()
    }
    SequentialAnimation {
        id: rise
        PauseAnimation { duration: 40 * root.position }
        NumberAnimation {
            target: root
            property: "entrance"
            to: 1
            duration: 260
            easing.type: Easing.OutBack
        }
    }

    RoundRect {
        width: root.width
        height: root.height
        radius: 14
        color: Tokens.palette.fill
        Column {
            anchors.centerIn: parent
            spacing: 6
            RoundRect {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 36
                radius: 11
                color: root.tint
                KitText {
                    anchors.centerIn: parent
                    text: {
                        switch (root.glyph) {
                        case "tag": return "#"
                        case "add-task": return "✚"
                        case "emoji": return "☺"
                        case "image": return "▨"
                        default: return "▤"
                        }
                    }
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    color: "white"
                }
            }
            KitText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.label
                textFormat: Text.PlainText
                font: Tokens.labelFont(12.5, 600)
                color: Tokens.palette.textPrimary
            }
        }
    }
}
