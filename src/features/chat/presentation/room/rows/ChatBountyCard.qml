import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A task in the chat, styled as a wanted notice: a shared task card inside a
// bubble row, or the hall's announcement of a newly published task.
Pressable {
    id: root
    property string taskId: ""
    property string title: ""
    property bool urgent: false
    property string spaceName: ""
    property string headline: ""
    signal opened(string taskId)

    readonly property bool dark: Tokens.palette.isDark
    readonly property color tone: root.urgent ? Tokens.palette.danger : Tokens.palette.accent

    objectName: "bounty-card-" + root.taskId
    label: root.headline + "：" + root.title + "，查看任务"
    pressedScale: 0.97
    shape: "rounded"
    radius: 18
    onClicked: root.opened(root.taskId)
    implicitHeight: body.y + body.height

    ChatRowBubble {
        x: -shadowBlur
        y: -shadowBlur
        width: root.width + 2 * shadowBlur
        height: root.height + 2 * shadowBlur
        topLeft: 18
        topRight: 18
        bottomRight: 18
        bottomLeft: 18
        color: Tokens.palette.card
        borderWidth: 1
        borderColor: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.32)
        shadowColor: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.dark ? 0.26 : 0.14)
        shadowOffset: 6
        shadowBlur: 16
    }
    Item {
        id: frame
        width: root.width
        height: root.implicitHeight
        clip: true
        // Header strip.
        ChatRowBubble {
            id: strip
            width: parent.width
            height: 30
            topLeft: 18
            topRight: 18
            bottomRight: 0
            bottomLeft: 0
            shadowBlur: 0
            color: root.tone
            KitIcon {
                id: mark
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                name: root.urgent ? "bolt" : "check-circle"
                color: "white"
            }
            KitText {
                id: stripLabel
                x: mark.x + 15 + 6
                anchors.verticalCenter: parent.verticalCenter
                text: root.urgent ? "紧急悬赏" : "悬赏令"
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.letterSpacing: 2
            }
            KitText {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - stripLabel.x - stripLabel.width - 24)
                horizontalAlignment: Text.AlignRight
                visible: root.spaceName.length > 0
                text: root.spaceName
                color: Qt.rgba(1, 1, 1, 0.85)
                font: Tokens.labelFont(11.5, 500)
            }
        }
        Perforation {
            id: perforation
            y: strip.height
            width: parent.width
            height: 6
            color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.28)
        }
        CrestWatermark {
            y: body.y
            width: parent.width
            height: body.height
            color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.dark ? 0.10 : 0.07)
            alignment: Qt.point(0.86, 0.4)
            crestScale: 1.2
            layer.enabled: true
        }
    }
    Column {
        id: body
        y: 36 + 6
        x: 14
        width: root.width - 14 - 12
        bottomPadding: 12
        KitText {
            width: parent.width
            text: root.headline
            color: Tokens.palette.textTertiary
            font.pixelSize: 12
        }
        Item { width: 1; height: 3 }
        KitText {
            objectName: "bounty-card-title"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            color: Tokens.palette.textPrimary
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Item { width: 1; height: 10 }
        Row {
            anchors.right: parent.right
            spacing: 2
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "查看任务"
                color: root.tone
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "chevron-right"
                color: root.tone
            }
        }
    }
}
