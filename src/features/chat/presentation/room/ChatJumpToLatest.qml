import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Back to the newest message, with the count of new messages below the view
// ("n 条新消息", "99+ 条新消息"); without a count, the bare arrow. Hidden, it
// fades and shrinks and takes no clicks.
Item {
    id: root
    signal clicked()
    property bool shown: false
    property string label: ""

    width: capsule.width
    height: 44
    enabled: root.shown
    // Shown: opacity over 180 ms and a springy scale over 340 ms; hidden:
    // both over 180 ms, the scale easing in.
    states: State {
        name: "hidden"
        when: !root.shown
        PropertyChanges {
            target: root
            opacity: 0
            scale: 0.72
        }
    }
    transitions: [
        Transition {
            from: "hidden"
            to: ""
            NumberAnimation {
                property: "opacity"
                duration: 180
            }
            NumberAnimation {
                property: "scale"
                duration: 340
                easing: SpringEasing.pop
            }
        },
        Transition {
            from: ""
            to: "hidden"
            NumberAnimation {
                property: "opacity"
                duration: 180
            }
            NumberAnimation {
                property: "scale"
                duration: 180
                easing.type: Easing.InCubic
            }
        }
    ]

    Pressable {
        id: capsule
        objectName: "chat-jump-latest"
        width: root.label.length > 0 ? content.width + 24 : 44
        height: 44
        pressedScale: 0.88
        label: root.label.length > 0 ? root.label : "回到最新消息"
        onClicked: root.clicked()
        Behavior on width {
            NumberAnimation {
                duration: 180
                easing.type: Easing.OutCubic
            }
        }
        OrvaneGlass {
            anchors.fill: parent
            radius: 22
            blur: 16
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5
            RoomGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: root.label.length > 0 ? 20 : 22
                height: width
                name: "double-down"
                color: Tokens.palette.accent
            }
            KitText {
                objectName: "chat-jump-label"
                visible: root.label.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font: Tokens.labelFont(12.5, 700)
                color: Tokens.palette.accent
            }
        }
    }
}
