import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The profile hero: an accent card with the greeting, the name, the e-mail and
// the user code; the avatar opens the account profile (only while signed in).
// The card tilts towards a dragging pointer while decorative motion is allowed.
Item {
    id: hero
    objectName: "profile-hero"
    required property PersonalHubController controller
    signal accountProfileRequested()

    readonly property bool signedIn: hero.controller.signedIn
    readonly property real cardRadius: 28
    // 180 / π (Math is not reachable from compiled bindings in 6.4).
    readonly property real degreesPerRadian: 57.29577951308232

    implicitHeight: card.height
    width: parent ? parent.width : 360

    HubTilt {
        id: tilt
        onTrackingStarted: KitRules.haptic("selection")
    }

    RoundRect {
        id: card
        objectName: "account-edit-profile"
        width: parent.width
        height: content.implicitHeight + 40
        radius: hero.cardRadius
        color: Tokens.palette.accent
        Accessible.role: Accessible.Grouping
        Accessible.name: "个人资料：" + hero.controller.name
        transform: [
            Rotation {
                origin.x: card.width / 2
                origin.y: card.height / 2
                axis { x: 1; y: 0; z: 0 }
                angle: -0.14 * tilt.tiltY * hero.degreesPerRadian
            },
            Rotation {
                origin.x: card.width / 2
                origin.y: card.height / 2
                axis { x: 0; y: 1; z: 0 }
                angle: 0.14 * tilt.tiltX * hero.degreesPerRadian
            }
        ]

        HeroCardPainter {
            anchors.fill: parent
            mode: HeroCardPainter.Tone
            baseColor: Tokens.palette.accent
            cornerRadius: hero.cardRadius
        }

        Row {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            // The avatar: a tap opens the account profile, after a bounce.
            Item {
                id: avatarBox
                objectName: "hero-avatar"
                width: 96
                height: 96
                activeFocusOnTab: hero.signedIn
                Accessible.role: Accessible.Button
                Accessible.name: hero.signedIn ? "编辑个人资料" : "头像"
                Accessible.onPressAction: avatarBox.tap()
                Keys.onReturnPressed: avatarBox.tap()
                Keys.onSpacePressed: avatarBox.tap()
                property real bounce: 0
                scale: PersonalHubRules.bounceScale(avatarBox.bounce)

                function tap() {
                    if (!hero.signedIn)
                        return
                    KitRules.haptic("light")
                    if (AmbientMotion.accents) {
                        bounceRun.restart()
                    } else {
                        hero.accountProfileRequested()
                    }
                }
                NumberAnimation {
                    id: bounceRun
                    target: avatarBox
                    property: "bounce"
                    from: 0
                    to: 1
                    duration: 420
                    onFinished: hero.accountProfileRequested()
                }

                RoundRect {
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(0, 0, 0, 0.16)
                }
                UserAvatar {
                    anchors.centerIn: parent
                    size: 96
                    name: hero.controller.name
                    spec: hero.controller.avatarSpec
                    aura: true
                    auraPreset: hero.controller.ringPreset
                }
                RoundRect {
                    visible: hero.signedIn
                    width: 26
                    height: 26
                    radius: 13
                    x: parent.width - width + 2
                    y: parent.height - height + 2
                    color: "white"
                    KitIcon {
                        anchors.centerIn: parent
                        name: "edit"
                        size: 14
                        // Dark on the white badge in both themes.
                        color: "#1C1C1E"
                    }
                }
                RoundRect {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: width / 2
                    color: "transparent"
                    border.width: avatarBox.activeFocus ? 2 : 0
                    border.color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: hero.signedIn
                    cursorShape: hero.signedIn ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: avatarBox.tap()
                }
            }

            Column {
                width: parent.width - 96 - 16
                anchors.verticalCenter: parent.verticalCenter
                KitText {
                    objectName: "hero-greeting"
                    width: parent.width
                    text: hero.controller.greeting
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
                Item {
                    width: 1
                    height: 2
                }
                KitText {
                    objectName: "hero-name"
                    width: parent.width
                    text: hero.controller.name
                    color: "white"
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                    lineHeight: 1.15
                }
                Item {
                    width: 1
                    height: 3
                }
                KitText {
                    objectName: "hero-second-line"
                    width: parent.width
                    text: hero.controller.secondLine
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 13
                }
                Item {
                    visible: codePill.visible
                    width: 1
                    height: 8
                }
                UserCodePill {
                    id: codePill
                    visible: hero.controller.userCode !== ""
                    code: hero.controller.userCode
                    maxWidth: Math.min(240, parent.width)
                }
            }
        }

        HeroCardPainter {
            anchors.fill: parent
            visible: tilt.glare > 0.01
            mode: HeroCardPainter.Glare
            glare: tilt.glare
            glareX: tilt.glareX
            glareY: tilt.glareY
            cornerRadius: hero.cardRadius
        }

        // Raw pointer positions drive the tilt; taps still reach the avatar
        // and the pill below.
        MouseArea {
            anchors.fill: parent
            z: -1
            preventStealing: tilt.tracking
            propagateComposedEvents: true
            onPressed: function (mouse) {
                tilt.press(mouse.x, mouse.y, AmbientMotion.accents)
                mouse.accepted = true
            }
            onPositionChanged: function (mouse) { tilt.move(mouse.x, mouse.y, card.width, card.height) }
            onReleased: tilt.release()
            onCanceled: tilt.release()
        }
    }
}
