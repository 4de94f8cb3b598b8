pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The guided tour over the whole window: everything dimmed but a pill-shaped
// spotlight around the current control, and a card with the mascot, the
// step's text, the progress, "跳过" and "下一步" / "知道了". A tap anywhere
// else goes on like "下一步".
Item {
    id: overlay
    required property OrvaneTour tour
    visible: tour.active
    anchors.fill: parent

    property rect hole: tour.spotlight
    property rect shown: hole
    property bool first: true
    onHoleChanged: {
        if (first || !AmbientMotion.accents) {
            shown = hole
            first = false
            return
        }
        move.from = shown
        move.to = hole
        move.restart()
    }
    PropertyAnimation {
        id: move
        target: overlay
        property: "shown"
        duration: 340
        easing: SpringEasing.entrance
    }
    onWidthChanged: tour.relayout()
    onHeightChanged: tour.relayout()

    // The dimmed window is a picture the size of the window: it is made for
    // the tour and let go when the tour ends.
    MadeWhen {
        when: overlay.tour.active
        TourSpotlight {
            anchors.fill: parent
            hole: overlay.shown
            dim: Qt.rgba(0, 0, 0, 0.55)
            ringColor: Tokens.palette.warning
            ringWidth: 2
        }
    }
    TapHandler { onTapped: overlay.tour.next() }

    PaperCard {
        id: card
        x: 20
        width: overlay.width - 40
        padding: 16
        cardRadius: 22
        y: overlay.tour.cardAbove ? overlay.shown.y - 16 - height : overlay.shown.y + overlay.shown.height + 16
        // Every step's card enters anew from 12 px towards its target.
        transform: Translate { id: slide }
        Connections {
            target: overlay.tour
            function onIndexChanged() { enter.restart() }
            function onActiveChanged() { if (overlay.tour.active) enter.restart() }
        }
        ParallelAnimation {
            id: enter
            // The entrance slide's frames: fade, grow from 0.96 and slide, along the entrance spring.
            NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: AmbientMotion.accents ? 340 : 0; easing: SpringEasing.entrance }
            NumberAnimation { target: card; property: "scale"; from: 0.96; to: 1; duration: AmbientMotion.accents ? 340 : 0; easing: SpringEasing.entrance }
            NumberAnimation { target: slide; property: "y"; from: overlay.tour.cardAbove ? 12 : -12; to: 0; duration: AmbientMotion.accents ? 340 : 0; easing: SpringEasing.entrance }
        }
        Accessible.role: Accessible.Dialog
        Accessible.name: overlay.tour.title

        Row {
            spacing: 12
            OrvaneSprite { width: 40; height: 40; size: 40; mood: "happy"; interactive: false; Accessible.ignored: true }
            Column {
                width: card.width - 32 - 52
                spacing: 6
                Text { width: parent.width; text: overlay.tour.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Tokens.palette.textPrimary; font: Tokens.titleFont(16, 600) }
                Text { width: parent.width; text: overlay.tour.body; textFormat: Text.PlainText; wrapMode: Text.Wrap; lineHeight: 1.45; color: Tokens.palette.textSecondary; font: Tokens.labelFont(13.5, 400) }
                Item {
                    width: parent.width
                    height: 32
                    Text { anchors.verticalCenter: parent.verticalCenter; text: overlay.tour.progress; textFormat: Text.PlainText; color: Tokens.palette.textTertiary; font: Tokens.labelFont(12, 500) }
                    Row {
                        anchors.right: parent.right
                        spacing: 8
                        QuietButton { text: "跳过"; buttonHeight: 32; onClicked: overlay.tour.skip() }
                        InkButton { text: overlay.tour.nextLabel; buttonHeight: 32; onClicked: overlay.tour.next() }
                    }
                }
            }
        }
    }
}
