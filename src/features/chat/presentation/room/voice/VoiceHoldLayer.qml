import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The overlay of hold-to-talk, in the lower right corner of the page stack:
// the frosted bar with the pulsing dot, the clock and the hint (or the cancel
// button when locked), the lock pill above the microphone and the disc that
// follows the finger. Only the cancel button takes pointers; the press that
// began the recording keeps going to the microphone button below. After an
// interruption the bar asks whether to send what was recorded.
Item {
    id: layer
    required property VoiceRecordingController recorder
    // From the bottom of the page stack to the bottom edge of the composer bar.
    property real barBottom: 0

    readonly property bool shown: layer.recorder.starting || layer.recorder.recording
    readonly property bool asking: layer.recorder.interrupted
    readonly property color stateColor: layer.recorder.cancelArmed ? Tokens.palette.danger
        : layer.recorder.locked ? Tokens.palette.accent : Tokens.palette.success
    readonly property real dragX: layer.recorder.dragOffset.x
    readonly property real dragY: layer.recorder.dragOffset.y

    objectName: "voice-hold-layer"
    visible: layer.shown || layer.asking

    NumberAnimation {
        id: pulse
        target: pulseValue
        property: "value"
        from: 0
        to: 1
        duration: 1100
        loops: Animation.Infinite
        running: layer.shown && AmbientMotion.enabled
    }
    QtObject {
        id: pulseValue
        property real value: 0
    }

    // The bar over the composer.
    OrvaneGlass {
        id: bar
        objectName: "voice-hold-bar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.rightMargin: 63
        anchors.bottomMargin: layer.barBottom
        height: 54
        radius: 26
        blur: 14
        visible: layer.shown

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 0

            RoundRect {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: Tokens.palette.danger
                opacity: pulseValue.value < 0.35 ? 1.0
                    : 1.0 - 0.75 * (0.5 - 0.5 * Math.cos(3.141592653589793 * (pulseValue.value - 0.35) / 0.65))
            }
            Item {
                width: 10
                height: 1
            }
            KitText {
                id: clock
                objectName: "voice-hold-clock"
                anchors.verticalCenter: parent.verticalCenter
                text: layer.recorder.starting ? "0:00" : layer.recorder.clockText
                color: Tokens.palette.textPrimary
                font.pixelSize: 16
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: "录音时长 " + clock.text
            }
            Item {
                width: 12
                height: 1
            }
            Item {
                id: rest
                anchors.verticalCenter: parent.verticalCenter
                width: bar.width - 32 - 10 - 10 - clock.width - 12
                height: 40

                Pressable {
                    objectName: "voice-hold-cancel"
                    visible: layer.recorder.locked
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: cancelText.implicitWidth + 16
                    height: 40
                    shape: "stadium"
                    label: "取消"
                    onClicked: layer.recorder.cancelRecording()
                    KitText {
                        id: cancelText
                        anchors.verticalCenter: parent.verticalCenter
                        x: 0
                        text: "取消"
                        color: Tokens.palette.danger
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
                KitText {
                    objectName: "voice-hold-hint"
                    visible: !layer.recorder.locked
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 0.55 * layer.dragX
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideNone
                    clip: true
                    text: layer.recorder.starting ? "正在打开麦克风…"
                        : layer.recorder.cancelArmed ? "松开取消" : "‹ 左滑取消"
                    color: layer.recorder.cancelArmed ? Tokens.palette.danger : Tokens.palette.textSecondary
                    opacity: layer.recorder.cancelArmed ? 1.0
                        : 1.0 - 0.7 * Math.min(1, Math.max(0, layer.dragX / -110))
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    // The lock pill above the microphone.
    Item {
        id: pill
        objectName: "voice-hold-lock"
        visible: layer.shown && !layer.recorder.locked
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 15
        anchors.bottomMargin: layer.barBottom + 93 + 12 * Math.min(1, Math.max(0, layer.dragY / -96))
        width: 44
        height: 78
        scale: pillPop.value
        opacity: Math.min(1, Math.max(0, pillPop.value))
        Accessible.role: Accessible.StaticText
        Accessible.name: layer.recorder.lockArmed ? "松开锁定录音" : "上滑锁定录音"

        EntryPopValue {
            id: pillPop
            active: pill.visible
        }
        CardShadowBox {
            anchors.fill: parent
            radius: 22
        }
        RoundRect {
            anchors.fill: parent
            radius: 22
            color: layer.recorder.lockArmed ? Tokens.palette.accent : Tokens.palette.card
        }
        Column {
            anchors.centerIn: parent
            spacing: 6
            VoiceGlyph {
                width: 20
                height: 20
                name: layer.recorder.lockArmed ? "lock" : "lock-open"
                color: layer.recorder.lockArmed ? "white" : Tokens.palette.textSecondary
            }
            VoiceGlyph {
                width: 20
                height: 20
                name: "chevron-up"
                color: layer.recorder.lockArmed ? "white" : Tokens.palette.textTertiary
                transform: Translate {
                    // Up by 4 × ease-in-out of the pulse's triangle wave.
                    readonly property real wave: pulseValue.value < 0.5 ? 2 * pulseValue.value : 2 - 2 * pulseValue.value
                    y: -4 * (wave < 0.5 ? 2 * wave * wave : 1 - (2 - 2 * wave) * (2 - 2 * wave) / 2)
                }
            }
        }
    }

    // The disc centred on the microphone button.
    Item {
        id: disc
        objectName: "voice-hold-disc"
        visible: layer.shown
        width: 153.6
        height: 153.6
        x: layer.width - 37 - width / 2 + (layer.recorder.locked ? 0 : layer.dragX)
        y: layer.height - layer.barBottom - 27 - height / 2 + (layer.recorder.locked ? 0 : layer.dragY)
        scale: discPop.value
        opacity: Math.min(1, Math.max(0, discPop.value))
        Accessible.role: Accessible.Indicator
        Accessible.name: layer.recorder.cancelArmed ? "松开取消" : layer.recorder.locked ? "点按发送" : "正在录音"

        EntryPopValue {
            id: discPop
            active: disc.visible
        }
        property real shownLevel: layer.recorder.level
        Behavior on shownLevel {
            NumberAnimation {
                duration: 140
                easing.type: Easing.OutQuad
            }
        }
        RoundRect {
            anchors.centerIn: parent
            width: (disc.shownLevel * 0.48 + 1.12) * 96
            height: width
            radius: width / 2
            color: Qt.rgba(layer.stateColor.r, layer.stateColor.g, layer.stateColor.b, 0.14)
        }
        RoundRect {
            anchors.centerIn: parent
            width: (disc.shownLevel * 0.24 + 1.04) * 96
            height: width
            radius: width / 2
            color: Qt.rgba(layer.stateColor.r, layer.stateColor.g, layer.stateColor.b, 0.22)
        }
        RoundRect {
            id: core
            anchors.centerIn: parent
            width: 96
            height: 96
            radius: 48
            color: layer.stateColor
            Behavior on color {
                ColorAnimation {
                    duration: 180
                    easing.type: Easing.OutCubic
                }
            }
            KitSpinner {
                visible: layer.recorder.starting
                anchors.fill: parent
                anchors.margins: 34
                color: "white"
                stroke: 2.4
            }
            VoiceGlyph {
                objectName: "voice-hold-disc-icon"
                visible: !layer.recorder.starting
                anchors.centerIn: parent
                width: 38
                height: 38
                color: "white"
                name: layer.recorder.cancelArmed ? "bin" : layer.recorder.locked ? "arrow-up" : "mic"
            }
        }
    }

    // After the host lost its audio input: send or drop what was recorded.
    OrvaneGlass {
        objectName: "voice-interrupted-bar"
        visible: layer.asking
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.bottomMargin: layer.barBottom
        height: 54
        radius: 26
        blur: 14

        KitText {
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: "录音被打断了，要发送已录下的部分吗？"
            color: Tokens.palette.textPrimary
            font.pixelSize: 14
            width: parent.width - 18 - discardButton.width - sendButton.width - 36
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Pressable {
            id: discardButton
            objectName: "voice-interrupted-discard"
            anchors.right: sendButton.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 40
            shape: "stadium"
            label: "删除"
            onClicked: layer.recorder.discardInterrupted()
            KitText {
                anchors.centerIn: parent
                text: "删除"
                color: Tokens.palette.danger
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }
        Pressable {
            id: sendButton
            objectName: "voice-interrupted-send"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 40
            shape: "stadium"
            label: "发送"
            onClicked: layer.recorder.sendInterrupted()
            KitText {
                anchors.centerIn: parent
                text: "发送"
                color: Tokens.palette.accent
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
        }
    }
}
