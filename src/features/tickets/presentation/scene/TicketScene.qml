pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// The ticket scene: the era's machine prints the ticket, the user pulls it
// down (or taps it) and it falls into the holder. Everything is laid out on
// a 390 × 800 canvas scaled to fit; the controller gives every value.
Rectangle {
    id: root
    required property TicketSceneController controller

    objectName: "ticket-scene"
    color: root.look.background

    readonly property ticketSkinColors look: TicketSkins.colors(root.controller.era, Tokens.isDark)

    // Taps beside the ticket go nowhere.
    MouseArea {
        anchors.fill: parent
    }

    Item {
        id: canvas
        objectName: "ticket-scene-canvas"
        width: 390
        height: 800
        x: (root.width - width * scale) / 2
        y: (root.height - height * scale) / 2
        transformOrigin: Item.TopLeft
        scale: Math.min(root.width / 390, root.height / 800)

        Column {
            x: 30
            y: 14
            width: 390 - 30 - 64
            KitText {
                objectName: "ticket-scene-label"
                width: parent.width
                text: root.controller.label
                font.family: root.look.fontFamily
                font.pixelSize: 13
                color: root.look.onBackgroundMuted
                lineHeightMode: Text.FixedHeight
                lineHeight: 13 * 1.54
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            KitText {
                objectName: "ticket-scene-status"
                width: parent.width
                // The label keeps to one line; the status may wrap.
                wrapMode: Text.Wrap
                maximumLineCount: 3
                text: root.controller.status
                font.family: root.look.fontFamily
                font.pixelSize: 23
                font.weight: Font.DemiBold
                color: root.look.onBackground
                lineHeightMode: Text.FixedHeight
                lineHeight: 23 * 1.39
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        TactileIconButton {
            objectName: "ticket-scene-skip"
            x: 390 - 10 - width
            y: 8
            size: 48
            iconSize: 24
            // The scene's pulses follow the ticket style; this button adds none.
            haptic: false
            icon: "close"
            iconColor: root.look.onBackgroundMuted
            label: "跳过"
            onClicked: root.controller.closePressed()
        }

        // The machine in a cached layer with room for its shadow.
        Item {
            x: 24 - 24
            y: 78 - 24
            width: 342 + 48
            height: 232 + 48
            layer.enabled: true
            // Drawn at the size the canvas shows it, not at the design size.
            layer.smooth: true
            layer.textureSize: TicketSkins.layerSize(width, height, canvas.scale * Screen.devicePixelRatio)
            TicketMachine {
                objectName: "ticket-scene-machine"
                x: 24
                y: 24
                width: 342
                height: 232
                era: root.controller.era
                dark: Tokens.isDark
                busy: root.controller.machineBusy
                sending: root.controller.machineSending
            }
        }

        // The ticket comes out of the slot: nothing shows above the area's top edge.
        Item {
            id: area
            x: 45
            y: 282
            width: 300
            height: 410
            Item {
                x: -240
                width: area.width + 480
                height: area.height + 1600
                clip: true
                Item {
                    id: ticket
                    objectName: "ticket-scene-ticket"
                    x: 240 + root.controller.ticketX
                    y: root.controller.ticketY
                    width: 300
                    height: 410
                    opacity: root.controller.ticketOpacity
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: root.controller.ticketName
                    Accessible.onPressAction: root.controller.tapped()
                    Keys.onReturnPressed: root.controller.tapped()
                    Keys.onEnterPressed: root.controller.tapped()
                    Keys.onSpacePressed: root.controller.tapped()
                    transform: [
                        Scale {
                            origin.x: 150
                            origin.y: 0
                            xScale: root.controller.ticketScale
                            yScale: root.controller.ticketScale
                        },
                        Rotation {
                            origin.x: 300
                            origin.y: 0
                            angle: root.controller.ticketAngle
                        }
                    ]

                    TicketSceneCard {
                        anchors.fill: parent
                        scene: root.controller
                        era: root.controller.era
                        dark: Tokens.isDark
                        progress: root.controller.cardProgress
                        tilt: root.controller.cardTilt
                        placeholderLines: 0
                    }
                    TapHandler {
                        onTapped: root.controller.tapped()
                    }
                    DragHandler {
                        target: null
                        xAxis.enabled: false
                        onActiveChanged: {
                            if (active)
                                root.controller.dragStarted()
                            else
                                root.controller.dragEnded()
                        }
                        onTranslationChanged: root.controller.dragMoved(translation.y)
                    }
                }
            }
        }

        Rectangle {
            objectName: "ticket-scene-slot-shade"
            x: 45
            y: 282
            width: 300
            height: 20
            enabled: false
            opacity: root.controller.slotShade
            Behavior on opacity {
                NumberAnimation { duration: 220 }
            }
            gradient: Gradient {
                GradientStop { position: 0; color: root.look.slotShadow }
                GradientStop { position: 1; color: root.look.slotShadowClear }
            }
        }

        Item {
            id: dock
            objectName: "ticket-scene-holder"
            visible: root.controller.showsHolder
            x: 0
            y: root.controller.holderY
            width: 390
            height: 900
            layer.enabled: true
            layer.smooth: true
            layer.textureSize: TicketSkins.layerSize(width, height, canvas.scale * Screen.devicePixelRatio)

            Rectangle {
                // The shadow cast upwards.
                x: 0
                y: -40
                width: parent.width
                height: 40 + dock.radiusValue
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "#38000000" }
                }
                opacity: 0.6
            }
            readonly property real radiusValue: root.look.holderRadius
            ContinuousRect {
                anchors.fill: parent
                radius: dock.radiusValue
                squareBottom: true
                color: root.look.holder
            }
            Item {
                x: 28
                width: parent.width - 56
                height: 68
                KitText {
                    objectName: "ticket-scene-holder-name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - tag.width - 12
                    text: root.controller.holderName
                    font.family: root.look.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 18 * 1.33
                    color: root.look.onHolder
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                RoundRect {
                    id: tag
                    objectName: "ticket-scene-holder-tag"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 24
                    // The text is laid out at twice its size and shown at half.
                    width: tagText.implicitWidth * tagText.scale + 20
                    radius: 12
                    color: root.look.holderChip
                    opacity: root.controller.stowed ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: 220 }
                    }
                    KitText {
                        id: tagText
                        anchors.centerIn: parent
                        text: "已收好"
                        font.family: root.look.fontFamily
                        // 12.5 px: Text takes whole pixel sizes.
                        font.pixelSize: 25
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 25 * 1.2
                        scale: 0.5
                        color: root.look.onHolder
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
