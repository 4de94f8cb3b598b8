import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The hold-to-talk circle: green while idle, red and larger while recording,
// a spinner while the recording starts or ends. Every pointer that goes down
// on it is its own (no scroll or swipe-back takes the hold over).
Item {
    id: root
    property bool recording: false
    property bool busy: false
    // The pointer pressed, moved and lifted, in window coordinates.
    signal pointerDown(point at)
    signal pointerMove(point at)
    signal pointerUp(point at)
    signal pointerCancel()
    readonly property color tone: root.recording ? Tokens.palette.danger : Tokens.palette.success

    objectName: "chat-mic"
    width: 44
    height: 44
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "按住说话"

    Item {
        anchors.fill: parent
        scale: root.recording ? 1.18 : 1
        Behavior on scale {
            NumberAnimation {
                duration: 260
                easing: SpringEasing.snap
            }
        }
        RoundRect {
            anchors.fill: parent
            anchors.topMargin: 4
            radius: 22
            color: root.tone
            opacity: 0.32
        }
        RoundRect {
            anchors.fill: parent
            radius: 22
            color: root.tone
            Behavior on color {
                ColorAnimation {
                    duration: 200
                    easing.type: Easing.OutCubic
                }
            }
        }
        KitSpinner {
            visible: root.busy
            anchors.centerIn: parent
            width: 20
            height: 20
            stroke: 2
            color: "white"
        }
        VoiceGlyph {
            visible: !root.busy
            anchors.centerIn: parent
            width: 26
            height: 26
            name: "mic"
            color: "white"
        }
    }
    BackGestureBlocker {
        anchors.fill: parent
        MouseArea {
        id: area
        anchors.fill: parent
        preventStealing: true
        // In window coordinates: the drag is measured from where the press began.
        onPressed: function (mouse) {
            root.pointerDown(area.mapToItem(null, mouse.x, mouse.y))
        }
        onPositionChanged: function (mouse) {
            root.pointerMove(area.mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: function (mouse) {
            root.pointerUp(area.mapToItem(null, mouse.x, mouse.y))
        }
        onCanceled: root.pointerCancel()
        }
    }
}
