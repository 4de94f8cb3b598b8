import QtQuick
import Orvane.Chat

// A voice message's bubble: play and pause, the waveform and the clock,
// through the page's one player (none in the message menu's preview, where
// the bubble only shows).
Item {
    id: root
    required property chatMessageRow row
    property VoicePlaybackController playback: null
    signal voiceToggled()
    signal voiceSought(real positionMs)
    implicitWidth: bubble.implicitWidth
    implicitHeight: bubble.implicitHeight

    VoiceBubble {
        id: bubble
        playback: root.playback
        messageId: root.row.messageId
        durationMs: Math.max(0, root.row.voiceDurationMs)
        mine: root.row.mine
    }
}
