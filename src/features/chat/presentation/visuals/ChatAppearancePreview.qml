import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The appearance page's preview: the chosen wallpaper (at pixel ratio 1)
// with two sample bubbles in the chosen style, clipped to a rounded panel.
Item {
    id: root
    property string presetId: "canvas"
    property real brightness: 0
    property real bubbleRadius: 20
    property real fontSize: 15.5
    // What lies behind the panel: the page's background unless told.
    property color behind: Tokens.palette.background

    objectName: "chat-appearance-preview"
    implicitHeight: 200
    Accessible.role: Accessible.Graphic
    Accessible.name: "聊天外观预览"

    ContinuousRect {
        id: panel
        anchors.fill: parent
        radius: 18
        color: Tokens.palette.background
        clip: true

        ChatBackdrop {
            anchors.fill: parent
            useSettings: true
            presetId: root.presetId
            brightness: root.brightness
            pixelRatioCap: 1
        }
        // The panel's round corners over the wallpaper, whose bitmap a
        // rectangle clips.
        RoundedMask {
            anchors.fill: parent
            radius: 18
            color: root.behind
        }
        Column {
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ChatPreviewBubble {
                text: "刚把委托的最后一项确认了。"
                own: false
                radius: root.bubbleRadius
                fontSize: root.fontSize
            }
            ChatPreviewBubble {
                anchors.right: parent.right
                text: "太好了，回执票根已经收到。"
                own: true
                radius: root.bubbleRadius
                fontSize: root.fontSize
            }
        }
    }
}
