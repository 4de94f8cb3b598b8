import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Back to where the list was before a jump: "返回原位置" with an arrow
// pointing towards that place.
Item {
    id: root
    signal clicked()
    property bool below: true

    property bool shown: false

    width: root.shown ? pill.width : 0
    height: 44
    Item {
        objectName: "return-origin-hidden"
        visible: !root.shown
        width: 0
        height: 0
    }
    Pressable {
        id: pill
        objectName: "return-origin-pill"
        visible: opacity > 0
        enabled: root.shown
        opacity: root.shown ? 1 : 0
        scale: root.shown ? 1 : 0.85
        Behavior on opacity {
            NumberAnimation {
                duration: 220
                easing.type: root.shown ? Easing.OutCubic : Easing.InCubic
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: 220
                easing.type: root.shown ? Easing.OutCubic : Easing.InCubic
            }
        }
        width: content.width + 26
        height: 44
        pressedScale: 0.92
        label: "返回原位置"
        onClicked: root.clicked()
        OrvaneGlass {
            anchors.fill: parent
            radius: 22
            blur: 16
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "返回原位置"
                font: Tokens.labelFont(12.5, 700)
                color: Tokens.palette.accent
            }
            RoomGlyph {
                objectName: "return-origin-arrow"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: root.below ? "arrow-down" : "arrow-up"
                color: Tokens.palette.accent
            }
        }
    }
}
