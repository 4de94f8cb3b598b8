import QtQuick
import Orvane.Design
import Orvane.Chat

// A chat sticker: the mascot in the sticker's mood and accessory, `size`
// wide and 1.12 × size high, never blinking or looping. With `animate` it
// plays its mood's action once when it first comes alive; with `interactive`
// a tap pokes it.
Item {
    id: root
    property string sticker: "happy"
    property real size: 92
    property bool animate: false
    property bool interactive: false

    implicitWidth: size
    implicitHeight: size * 1.12
    Accessible.role: root.interactive ? Accessible.Button : Accessible.Graphic
    Accessible.name: "表情：" + ChatVisuals.stickerLabel(root.sticker)

    OrvaneSprite {
        objectName: "sticker-sprite-" + root.sticker
        size: root.size
        mood: ChatVisuals.stickerMood(root.sticker)
        accessory: ChatVisuals.stickerAccessory(root.sticker)
        interactive: root.interactive
        intro: root.animate ? 1600 : 0
        blink: false
        loop: false
    }
}
