import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A row that can be dragged to the left to quote its message: a reply badge
// grows at the right edge, turns to the accent colour when the drag passes
// 64 px, and releasing there replies; the row then springs back in 200 ms.
// A drag that first goes more than 2 px to the right is left alone (the
// page's swipe-back has it).
Item {
    id: root
    property bool swipeEnabled: false
    default property alias content: holder.data
    signal replied()
    // The drag passed the arming distance (for a haptic tick).
    signal armedTick()

    readonly property alias offset: swipe.offset
    readonly property alias armed: swipe.armed
    property real lastX: 0
    property bool givenUp: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    ChatSwipeToReply {
        id: swipe
        onArmedTick: root.armedTick()
    }
    // Puts the row back in place at once (a list that reuses its rows).
    function settle(): void {
        springBack.stop()
        swipe.offset = 0
    }
    NumberAnimation {
        id: springBack
        target: swipe
        property: "offset"
        to: 0
        duration: 200
        easing.type: Easing.OutCubic
    }

    RoundRect {
        id: badge
        objectName: "swipe-reply-badge"
        visible: root.swipeEnabled && swipe.progress > 0
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: swipe.armed ? Tokens.palette.accent : Tokens.palette.card
        opacity: swipe.progress
        scale: 0.6 + 0.4 * swipe.progress
        RoomGlyph {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: "reply"
            color: swipe.armed ? "white" : Tokens.palette.textSecondary
        }
    }
    Item {
        id: holder
        objectName: "swipe-row-content"
        x: root.swipeEnabled ? swipe.offset : 0
        width: root.width
        height: childrenRect.height
    }
    DragHandler {
        id: drag
        target: null
        enabled: root.swipeEnabled
        xAxis.enabled: true
        yAxis.enabled: false
        onActiveChanged: {
            if (drag.active) {
                springBack.stop()
                root.lastX = 0
                root.givenUp = false
                return
            }
            if (root.givenUp)
                return
            if (swipe.end())
                root.replied()
            springBack.from = swipe.offsetAtRelease
            springBack.start()
        }
        onTranslationChanged: {
            if (!drag.active || root.givenUp)
                return
            // Rightward first: not a swipe to reply.
            if (drag.translation.x > 2 && swipe.offset === 0) {
                root.givenUp = true
                return
            }
            swipe.update(drag.translation.x - root.lastX)
            root.lastX = drag.translation.x
        }
    }
}
