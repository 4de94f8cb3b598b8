pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A voice message: the play button, the waveform (a progress bar and a seek
// control) and the clock. What it shows comes from the page's playback and
// the bubble's own scrubbing; a tap or a scrub on the waveform seeks once,
// at the end.
Item {
    id: bubble
    property VoicePlaybackController playback: null
    required property string messageId
    property int durationMs: 0
    property bool mine: false

    readonly property bool dark: Tokens.palette.isDark
    readonly property color accent: Tokens.palette.accent
    readonly property color playedColor: bubble.mine ? "white" : Tokens.palette.success
    readonly property color unplayedColor: bubble.mine ? Qt.rgba(1, 1, 1, 0.36)
        : Qt.rgba(Tokens.palette.textTertiary.r, Tokens.palette.textTertiary.g, Tokens.palette.textTertiary.b, 0.34)

    objectName: "voice-bubble-" + bubble.messageId
    implicitWidth: vm.bubbleWidth
    implicitHeight: 52
    width: implicitWidth
    height: implicitHeight

    VoiceBubbleModel {
        id: vm
        playback: bubble.playback
        messageId: bubble.messageId
        messageDurationMs: bubble.durationMs
        waveWidth: wave.width
    }

    ChatBubbleShape {
        id: shape
        x: -shape.shadowBlur
        y: -shape.shadowBlur
        width: bubble.width + 2 * shape.shadowBlur
        height: bubble.height + 2 * shape.shadowBlur
        radius: 20
        tailRadius: 6
        tailRight: bubble.mine
        color: bubble.mine ? Tokens.palette.accent : Tokens.palette.card
        shadowColor: bubble.mine ? Qt.rgba(bubble.accent.r, bubble.accent.g, bubble.accent.b, bubble.dark ? 0.3 : 0.22)
                                 : Qt.rgba(0, 0, 0, bubble.dark ? 0.2 : 0.06)
        shadowOffset: bubble.mine ? 3 : 1
        shadowBlur: bubble.mine ? 10 : 3
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        spacing: 7

        Pressable {
            id: play
            objectName: "voice-play-" + bubble.messageId
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            shape: "circle"
            pressedScale: 0.92
            label: vm.playing ? "暂停语音" : "播放语音"
            onClicked: vm.toggle()

            RoundRect {
                anchors.fill: parent
                radius: 18
                color: bubble.mine ? "white" : Tokens.palette.success
            }
            KitSpinner {
                visible: vm.loading
                anchors.fill: parent
                anchors.margins: 10
                stroke: 2
                color: bubble.mine ? Tokens.palette.accent : "white"
            }
            VoiceGlyph {
                visible: !vm.loading
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: vm.playing ? 0 : 1
                width: 18
                height: 18
                name: vm.playing ? "pause" : "play"
                color: bubble.mine ? Tokens.palette.accent : "white"
            }
        }

        Item {
            id: wave
            objectName: "voice-wave-" + bubble.messageId
            anchors.verticalCenter: parent.verticalCenter
            width: bubble.width - 8 - 36 - 7 - 7 - clock.width - 12
            height: 34
            Accessible.role: Accessible.Slider
            Accessible.name: "语音进度"

            Row {
                width: parent.width
                height: wave.height
                spacing: vm.bars.length > 1 ? (wave.width - 3 * vm.bars.length) / (vm.bars.length - 1) : 0
                Repeater {
                    model: vm.bars
                    RoundRect {
                        required property int index
                        required property int modelData
                        // Placed by hand: a bar being removed has no parent to anchor to.
                        y: (wave.height - height) / 2
                        width: 3
                        height: modelData
                        radius: 1.5
                        color: index < vm.playedBars ? bubble.playedColor : bubble.unplayedColor
                        opacity: !vm.showProgress && bubble.mine ? 0.85 : 1
                    }
                }
            }
            RoundRect {
                objectName: "voice-playhead"
                visible: vm.playheadVisible
                anchors.verticalCenter: parent.verticalCenter
                x: vm.playheadX
                width: vm.playheadWidth
                height: vm.playheadHeight
                radius: width / 2
                color: bubble.playedColor
                Behavior on width {
                    NumberAnimation {
                        duration: 90
                    }
                }
                Behavior on height {
                    NumberAnimation {
                        duration: 90
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                property real startX: 0
                property bool dragging: false
                preventStealing: true
                onPressed: mouse => {
                    startX = mouse.x
                    dragging = false
                }
                onPositionChanged: mouse => {
                    if (!dragging && Math.abs(mouse.x - startX) > 4) {
                        dragging = true
                        vm.beginScrub(startX)
                    }
                    if (dragging)
                        vm.updateScrub(mouse.x)
                }
                onReleased: mouse => {
                    if (dragging) {
                        dragging = false
                        vm.endScrub()
                    } else {
                        vm.tap(mouse.x)
                    }
                }
                onCanceled: {
                    dragging = false
                    vm.cancelScrub()
                }
            }
        }

        Pressable {
            id: clock
            anchors.verticalCenter: parent.verticalCenter
            width: clockText.implicitWidth
            height: 34
            label: clockText.text
            onClicked: vm.toggle()
            KitText {
                id: clockText
                anchors.verticalCenter: parent.verticalCenter
                text: vm.clockText
                color: bubble.mine ? Qt.rgba(1, 1, 1, 0.92) : Tokens.palette.textSecondary
                font.pixelSize: 13 // 12.5 rounded: pixel sizes are whole
                font.weight: Font.DemiBold
            }
        }
    }
}
