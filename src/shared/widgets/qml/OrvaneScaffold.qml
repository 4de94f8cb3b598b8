import QtQuick
import Orvane.Widgets

// The page frame: the body centred at the top within a maximum width, side
// margins on wide windows, the status-bar scrim and a floating bottom bar
// whose room (76 px) the body sees as extra bottom inset.
Item {
    id: root
    property Component body: null
    property Component bottomBar: null
    property real maxBodyWidth: 760
    property bool sideMargin: true
    property bool statusBarScrim: true
    property bool resizeForKeyboard: true
    property real topInset: 0
    property real bottomInset: 0

    readonly property real sideInset: KitRules.scaffoldSideMargin(width, sideMargin)
    readonly property real keyboardInset: resizeForKeyboard ? KitRules.keyboardHeight : 0
    // What the body sees: the bottom inset with the bar's room.
    readonly property real bodyBottomInset: bottomInset + (bottomBar ? 76 : 0)

    // Paints the background unless a page backdrop above already does.
    OrvaneBackdrop {
        id: bodyArea
        anchors.fill: parent
        anchors.bottomMargin: root.bottomBar ? 0 : root.keyboardInset
        Loader {
            id: bodyLoader
            objectName: "scaffold-body"
            x: Math.max(root.sideInset, (parent.width - width) / 2)
            width: Math.min(root.maxBodyWidth, parent.width - 2 * root.sideInset)
            height: parent.height
            sourceComponent: root.body
        }
    }
    StatusBarScrim {
        visible: root.statusBarScrim && root.topInset > 0
        width: parent.width
        height: root.topInset + 34
        topInset: root.topInset
    }
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.keyboardInset
        sourceComponent: root.bottomBar
    }
}
