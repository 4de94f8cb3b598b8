pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// The picked receipt over the wallet's list: the scrim, the lifted card and
// its top bar. Stacked by the wallet page above its list, filling the page's
// stack (the detail's rectangles are in its coordinates).
Item {
    id: layer
    required property TicketWalletDetail detail
    required property int era

    visible: layer.detail.picked

    readonly property ticketSkinColors look: TicketSkins.colors(layer.era, Tokens.isDark)

    // A tap anywhere outside the card drops it back.
    Pressable {
        id: scrim
        objectName: "walletDetailScrim"
        anchors.fill: parent
        label: "收回票夹"
        pressedScale: 1
        // It takes taps while dropping too (they do nothing), so that none
        // reaches the list below.
        enabled: layer.detail.picked
        onClicked: layer.detail.unpick()

        Rectangle {
            anchors.fill: parent
            color: layer.look.background
            opacity: layer.detail.scrimOpacity
        }
    }

    // The stub, fading out over the first part of the lift.
    TicketWalletLiftStub {
        detail: layer.detail
        era: layer.era
        dark: Tokens.isDark
        x: layer.detail.stubPosition.x
        y: layer.detail.stubPosition.y
        width: layer.detail.stubSize.width
        height: layer.detail.stubSize.height
        transformOrigin: Item.TopLeft
        scale: layer.detail.stubScale
        opacity: layer.detail.stubOpacity
        visible: layer.detail.stubOpacity > 0
        Accessible.ignored: true
    }

    // The card with its margin (the capture boundary), placed and turned in
    // perspective by the detail's transform.
    Item {
        id: boundary
        width: layer.detail.boundarySize.width
        height: layer.detail.boundarySize.height
        opacity: layer.detail.cardOpacity
        transform: Matrix4x4 {
            matrix: layer.detail.cardTransform
        }

        TicketWalletCard {
            objectName: "walletDetailCard"
            detail: layer.detail
            era: layer.era
            dark: Tokens.isDark
            x: 18
            y: 18
            width: 300
            progress: 1
            tilt: layer.detail.tilt
            Accessible.role: Accessible.Graphic
            Accessible.name: layer.detail.pickedTitle + " 的回执"
        }
    }

    // Over the card's place on screen: its drags tilt it, and a back swipe
    // that starts there stays on the page.
    BackGestureBlocker {
        objectName: "walletDetailTilt"
        x: layer.detail.currentRect.x
        y: layer.detail.currentRect.y
        width: layer.detail.currentRect.width
        height: layer.detail.currentRect.height
        enabled: layer.detail.open

        // Taps on the card land here, not on the scrim; a drag tilts it.
        MouseArea {
            id: pan
            property point start
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => {
                pan.start = Qt.point(mouse.x, mouse.y)
                layer.detail.tiltStart()
            }
            onPositionChanged: mouse => layer.detail.tiltTo(Qt.point(mouse.x - pan.start.x, mouse.y - pan.start.y))
            onReleased: layer.detail.tiltEnd()
            onCanceled: layer.detail.tiltEnd()
        }
    }

    // The top bar: back with the holder's name, the task, and the picture.
    Item {
        id: bar
        x: 8
        y: layer.detail.safeTop + 8
        width: layer.width - 8 - 12
        height: 44
        opacity: layer.detail.barOpacity

        Pressable {
            id: back
            objectName: "walletDetailBack"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            width: backRow.implicitWidth + 16
            shape: "stadium"
            label: layer.look.holderName
            enabled: layer.detail.barEnabled
            onClicked: layer.detail.unpick()

            Row {
                id: backRow
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    size: 20
                    name: "back"
                    color: layer.look.onBackground
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.look.holderName
                    textFormat: Text.PlainText
                    color: layer.look.onBackground
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Pressable {
                objectName: "walletDetailOpenTask"
                anchors.verticalCenter: parent.verticalCenter
                height: 40
                width: taskRow.implicitWidth + 20
                shape: "stadium"
                label: "任务详情"
                enabled: layer.detail.barEnabled
                onClicked: layer.detail.openTask()

                Row {
                    id: taskRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        size: 18
                        name: "checklist"
                        color: layer.look.onBackground
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "任务详情"
                        textFormat: Text.PlainText
                        color: layer.look.onBackground
                        font.pixelSize: 15
                        font.weight: Font.Medium
                    }
                }
            }

            Pressable {
                id: save
                objectName: "walletDetailSave"
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                shape: "circle"
                pressedScale: 0.92
                label: "存成图片"
                enabled: layer.detail.barEnabled && !layer.detail.saving
                onClicked: layer.detail.saveImage()

                RoundRect {
                    anchors.fill: parent
                    radius: width / 2
                    color: layer.look.holder
                    KitIcon {
                        anchors.centerIn: parent
                        visible: !layer.detail.saving
                        width: 18
                        height: 18
                        size: 18
                        name: "arrow-down"
                        color: layer.look.onHolder
                    }
                    KitSpinner {
                        anchors.centerIn: parent
                        visible: layer.detail.saving
                        width: 18
                        height: 18
                        color: layer.look.onHolder
                    }
                }
                OrvaneToolTip {
                    target: save
                    text: "存成图片"
                }
            }
        }
    }
}
