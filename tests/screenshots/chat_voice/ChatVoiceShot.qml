import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Hold-to-talk locked and cancelling, over a stand-in composer bar, and voice
// bubbles (one mid-playback, one at rest, one of a minute).
Rectangle {
    id: root
    required property VoiceRecordingController lockedRecorder
    required property VoiceRecordingController cancellingRecorder
    required property VoicePlaybackController playback
    color: Tokens.palette.background

    Column {
        x: 16
        y: 16
        spacing: 12
        VoiceBubble {
            playback: root.playback
            messageId: "shot-voice-1"
            durationMs: 34000
            mine: true
        }
        VoiceBubble {
            playback: root.playback
            messageId: "shot-voice-2"
            durationMs: 8000
            mine: false
        }
        VoiceBubble {
            playback: root.playback
            messageId: "shot-voice-3"
            durationMs: 60000
            mine: false
        }
    }

    Column {
        anchors.bottom: parent.bottom
        width: parent.width
        Repeater {
            model: [root.lockedRecorder, root.cancellingRecorder]
            Item {
                id: pane
                required property VoiceRecordingController modelData
                width: root.width
                height: 270
                clip: true
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 64
                    color: Tokens.palette.card
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 15
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        radius: 22
                        color: Tokens.palette.fill
                    }
                }
                VoiceHoldLayer {
                    anchors.fill: parent
                    recorder: pane.modelData
                    barBottom: 5
                }
            }
        }
    }
}
