pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The reactions hanging at a bubble's top corner: at most three emoji
// stacked 16 px apart (the first on top), the total when it says more than
// "one of someone else's", and a sheet of every reaction on a tap. The whole
// cluster pops in again whenever the total changes; an emoji pops on its own
// when its kind is new or my toggle made the message's emoji pop.
PopIn {
    id: root
    // The row's groups [{key, userIds, …}], my user id and whether the row pulses.
    property var reactions: []
    property string myUserId: ""
    property bool pulsing: false
    // A reaction chosen in the sheet (only with a signed-in user).
    signal reactionChosen(string reactionKey)
    readonly property TapbackClusterState cluster: clusterState

    from: 0.7
    duration: 340
    trigger: clusterState.total

    TapbackClusterState {
        id: clusterState
        reactions: root.reactions
        myUserId: root.myUserId
        pulsing: root.pulsing
    }

    Pressable {
        id: press
        objectName: "tapback-cluster"
        width: stack.width + (clusterState.showTotal ? count.implicitWidth + 4 : 0)
        height: 26
        pressedScale: 0.9
        radius: 13
        shape: "stadium"
        label: clusterState.accessibleText
        tappable: root.myUserId.length > 0
        onClicked: press.openSheet()
        function openSheet() {
            tapbackSheet.items = clusterState.sheetItems()
            tapbackSheet.open(press)
        }
        OrvaneActionSheet {
            id: tapbackSheet
            title: "气泡表情"
            onDecided: (key) => {
                if (typeof key === "string" && key.length > 0)
                    root.reactionChosen(key)
            }
        }

        Item {
            id: stack
            width: clusterState.stackWidth
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: clusterState.shown
                delegate: Item {
                    id: slot
                    required property tapbackEmoji modelData
                    required property int index
                    readonly property int serial: slot.modelData.serial
                    property int lastSerial: slot.modelData.serial
                    property real popT: 1
                    objectName: "tapback-" + slot.modelData.key
                    x: slot.index * 16
                    z: -slot.index
                    width: 24
                    height: 24
                    scale: clusterState.popScale(slot.popT)
                    Accessible.ignored: true

                    function pop() {
                        if (!AmbientMotion.accents)
                            return
                        popAnimation.restart()
                    }
                    onSerialChanged: {
                        if (slot.serial > slot.lastSerial)
                            slot.pop()
                        slot.lastSerial = slot.serial
                    }
                    Component.onCompleted: {
                        if (slot.modelData.animate)
                            popLater.call()
                    }
                    // The first pop, after the first frame.
                    LaterCall {
                        id: popLater
                        onTriggered: slot.pop()
                    }
                    NumberAnimation {
                        id: popAnimation
                        target: slot
                        property: "popT"
                        from: 0
                        to: 1
                        duration: 180
                    }
                    EmojiView {
                        objectName: "tapback-pop-" + slot.modelData.key
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        size: 22
                        emoji: slot.modelData.emojiKey
                        autoplay: slot.modelData.animate
                        interactive: false
                        replayKey: slot.modelData.replayKey
                    }
                }
            }
        }
        KitText {
            id: count
            objectName: "tapback-total"
            visible: clusterState.showTotal
            anchors.left: stack.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: clusterState.totalText
            color: clusterState.mine ? Tokens.palette.accent : Tokens.palette.textSecondary
            font: Tokens.labelFont(12, 700)
            style: Text.Outline
            styleColor: Qt.rgba(Tokens.palette.card.r, Tokens.palette.card.g, Tokens.palette.card.b, 0.85)
        }
    }
}
