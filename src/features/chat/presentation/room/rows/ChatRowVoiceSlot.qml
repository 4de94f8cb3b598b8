import QtQuick
import Orvane.Chat

// A voice message's bubble. Shows nothing yet: the voice bubble goes inside
// (play and pause through voiceToggled, scrubbing through voiceSought).
Item {
    id: root
    required property chatMessageRow row
    signal voiceToggled()
    signal voiceSought(real positionMs)
    implicitWidth: 0
    implicitHeight: 0
}
