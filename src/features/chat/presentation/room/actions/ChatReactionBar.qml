pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The quick reactions above the message menu, then "更多表情"; a choice
// closes the menu with "react:" + the emoji's key or "react-more".
Item {
    id: bar
    objectName: "reaction-bar"
    property QuickReactionsController quick: null
    // The reactions I already gave on the message.
    property list<string> mine: []

    implicitWidth: strip.implicitWidth + 16
    implicitHeight: 54

    function choose(value: string) {
        const route = OrvaneModals.routeOf(bar)
        if (route)
            route.close(value)
    }

    Row {
        id: strip
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: bar.quick ? bar.quick.keys : []
            delegate: EmojiCell {
                id: cell
                required property string modelData
                required property int index
                objectName: "reaction-" + cell.modelData
                emojiKey: cell.modelData
                side: 42
                selected: bar.mine.indexOf(cell.modelData) >= 0
                pick: function (key) { bar.choose("react:" + key) }
            }
        }
        Pressable {
            id: more
            objectName: "reaction-more"
            width: 42
            height: 42
            pressedScale: 0.82
            label: "更多表情"
            action: function () { bar.choose("react-more") }
            Rectangle {
                anchors.fill: parent
                radius: 21
                color: Tokens.palette.fill
            }
            KitText {
                anchors.centerIn: parent
                text: "+"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(22, 500)
            }
        }
    }
}
