import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane.Design
import Orvane.Widgets

// The kit's tooltip: `OrvaneToolTip { target: someControl; text: "…" }`,
// declared beside the control or inside it. It shows after the platform's
// delay while the pointer rests on the target or keyboard focus reaches it,
// in the window's overlay above or below the target (beside it with
// `beside: true`, for a rail of icons), never over the target itself.
Basic.ToolTip {
    id: root
    property Item target: null
    property bool beside: false
    // Shown whatever the pointer does (the gallery's samples).
    property bool pinned: false
    // Longer texts wrap at this width.
    property real maxWidth: 280

    parent: target
    x: tracker.position.x
    y: tracker.position.y
    width: Math.min(implicitWidth, maxWidth)
    visible: tracker.shown && root.text !== ""
    delay: 0
    timeout: -1
    margins: 0
    padding: 0
    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    closePolicy: Basic.Popup.NoAutoClose
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 120
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 80
        }
    }

    ToolTipTracker {
        id: tracker
        target: root.target
        beside: root.beside
        pinned: root.pinned
        bubbleSize: Qt.size(root.width, root.height)
    }

    contentItem: KitText {
        text: root.text
        color: Tokens.palette.onInverse
        font: Tokens.labelFont(12.5, 500)
        maximumLineCount: 3
        wrapMode: Text.Wrap
    }
    background: RoundRect {
        radius: 8
        color: Tokens.palette.inverse
        border.width: Tokens.isDark ? 1 : 0
        border.color: Tokens.palette.divider
    }
}
