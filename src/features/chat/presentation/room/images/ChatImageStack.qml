pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

// An album in one message row: up to four cards fanned out, the front one
// on top. A swipe to the right turns the front card to the back; a tap opens
// the front image. `sources` are the images in album order.
Item {
    id: stack
    property list<url> sources: []
    // For an image not held on this machine: its attachment (by album order)
    // and the room's attachment scope, whose thumbnail the card shows.
    property attachmentList attachments
    property string scope: ""
    property real windowWidth: 390
    signal opened(int index)

    objectName: "chat-image-stack"
    implicitWidth: stackModel.cardWidth + 24
    implicitHeight: stackModel.cardHeight + 18
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: stackModel.accessibleName
    Accessible.onPressAction: stack.opened(stackModel.frontIndex)
    Keys.onReturnPressed: stack.opened(stackModel.frontIndex)
    Keys.onSpacePressed: stack.opened(stackModel.frontIndex)
    Keys.onRightPressed: {
        if (stackModel.dragEnd(1000))
            turnAnimation.run()
    }

    ChatImageStackModel {
        id: stackModel
        count: stack.sources.length
        windowWidth: stack.windowWidth
        motion: AmbientMotion.accents
    }

    NumberAnimation {
        id: turnAnimation
        target: stackModel
        property: "turn"
        easing.type: Easing.OutCubic
        function run() {
            const to = stackModel.commitPending ? 1 : 0
            turnAnimation.to = to
            turnAnimation.duration = Math.max(1, 300 * Math.abs(to - stackModel.turn))
            turnAnimation.restart()
        }
        onFinished: stackModel.settle()
    }

    Repeater {
        // One card per image, so that a card keeps its picture while the order changes.
        model: stackModel.count
        Item {
            id: card
            required property int index
            readonly property imageStackCard modelData: stackModel.cardOf(card.index, stackModel.turn)
            visible: card.modelData.shown
            x: (stack.width - stackModel.cardWidth) / 2 + card.modelData.x
            y: (stack.height - stackModel.cardHeight) / 2 + card.modelData.y
            z: card.modelData.z
            width: stackModel.cardWidth
            height: stackModel.cardHeight
            rotation: card.modelData.rotation * 57.29577951308232
            opacity: card.modelData.opacity

            CardShadowBox {
                anchors.fill: parent
                radius: 18
                strength: card.modelData.front ? 1.6 : 1
            }
            readonly property url source: stack.sources[card.index]
            readonly property bool remote: ("" + card.source).length === 0
                                           && stack.scope.length > 0
                                           && AttachmentStripRules.attachmentAt(stack.attachments, card.index).valid
            ChatRoundedImage {
                anchors.fill: parent
                visible: !card.remote
                radius: 18
                placeholder: Tokens.palette.card
                decodeSize: Math.round(Math.max(stackModel.cardWidth, stackModel.cardHeight) * 2)
                source: card.source
            }
            AttachmentThumbnail {
                visible: card.remote
                scope: card.remote ? stack.scope : ""
                attachment: AttachmentStripRules.attachmentAt(stack.attachments, card.remote ? card.index : -1)
                size: card.width
                boxHeight: card.height
            }
            RoundRect {
                anchors.fill: parent
                radius: 18
                color: "black"
                opacity: card.modelData.shade
            }
        }
    }

    RoundRect {
        objectName: "chat-image-stack-badge"
        z: 20
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 18
        width: badgeRow.implicitWidth + 16
        height: 24
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.55)
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 4
            VoiceGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                name: "photos"
                color: "white"
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: stackModel.badgeText
                color: "white"
                font.pixelSize: 13 // 12.5 rounded: pixel sizes are whole
                font.weight: Font.DemiBold
            }
        }
    }

    MouseArea {
        id: gesture
        z: 30
        anchors.fill: parent
        preventStealing: true
        property real lastX: 0
        property real travel: 0
        property bool dragging: false
        property bool refused: false
        property real velocity: 0
        property double lastTime: 0
        onPressed: mouse => {
            lastX = mouse.x
            travel = 0
            dragging = false
            refused = false
            velocity = 0
            lastTime = Date.now()
        }
        onPositionChanged: mouse => {
            const dx = mouse.x - lastX
            const now = Date.now()
            if (now > lastTime)
                velocity = dx / (now - lastTime) * 1000
            lastTime = now
            lastX = mouse.x
            travel += dx
            if (!dragging && !refused) {
                if (travel < -2)
                    refused = true // leftward: not the stack's
                else if (travel > 4)
                    dragging = true
            }
            if (dragging)
                stackModel.dragBy(dx)
        }
        onReleased: {
            if (dragging) {
                dragging = false
                if (stackModel.dragEnd(velocity))
                    turnAnimation.run()
            } else if (!refused) {
                stack.opened(stackModel.frontIndex)
            }
        }
        onCanceled: {
            if (dragging && stackModel.dragCancel())
                turnAnimation.run()
            dragging = false
        }
    }
}
