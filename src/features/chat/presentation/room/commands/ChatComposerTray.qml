pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The "+" tray of the composer: one button per action (quote a task, send a
// task in a direct chat, sticker, image, file), equal shares of the width.
ChatFluidTray {
    id: root
    property bool isHall: false
    // A tap on a button, with its id.
    signal picked(string itemId)
    readonly property var items: ChatTrayCatalog.items(root.isHall)

    objectName: "chat-composer-tray"

    Row {
        id: buttons
        width: parent ? parent.width : 0
        spacing: 8
        Repeater {
            id: repeater
            model: root.items
            delegate: ChatTrayButton {
                id: trayButton
                required property int index
                required property chatTrayItem modelData
                width: (buttons.width - 8 * (repeater.count - 1)) / Math.max(1, repeater.count)
                itemId: modelData.id
                label: modelData.label
                glyph: modelData.glyph
                colour: modelData.colour
                position: index + 1
                shown: root.open
                onClicked: root.picked(trayButton.itemId)
            }
        }
    }
}
