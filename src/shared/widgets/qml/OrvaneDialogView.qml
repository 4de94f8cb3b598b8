pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Orvane.Design
import Orvane.Widgets

// The modal dialog: a titled card with a close button, scrolling content and
// a wrapping row of actions; docked at the bottom in narrow windows (decided
// once, when it opened), centred otherwise. The barrier is never a decision.
OrvaneModalRoute {
    id: route
    property var options
    property bool compact: false

    readonly property real keyboard: KitRules.keyboardHeight
    property real lift: keyboard
    Behavior on lift {
        NumberAnimation {
            duration: 160
            easing.type: Easing.OutCubic
        }
    }
    readonly property dialogOptions asked: KitRules.dialogOptions(options)
    readonly property dialogFrame placement: KitRules.dialogPlacement(compact, width, height, keyboard, asked.maxWidth)
    // One curve for the three effects, both ways.
    readonly property real shown: KitRules.curve("entrance", position)

    barrierDismissible: asked.barrierDismissible
    barrierLabel: asked.title
    objectName: "orvane-dialog"

    MouseArea {
        id: barrier
        objectName: "dialog-barrier"
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: route.barrierLabel
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.5 * route.position
        }
    }

    Item {
        id: card
        objectName: "dialog-card"
        width: route.placement.maxWidth
        height: Math.min(route.placement.maxHeight, column.implicitHeight)
        x: (route.width - width) / 2
        y: route.compact ? route.height - route.lift - route.placement.margin - height
                         : (route.height - route.lift - height) / 2
        opacity: Math.min(1, route.shown)
        scale: 0.99 + 0.01 * route.shown
        transform: Translate {
            y: (1 - route.shown) * card.height * (route.compact ? 0.06 : 0.03)
        }

        CardShadowBox {
            anchors.fill: parent
            radius: 28
            strength: Tokens.isDark ? 4 : 1.5
        }
        ContinuousRect {
            anchors.fill: parent
            radius: 28
            color: Tokens.palette.elevated
        }
        MouseArea {
            // Taps on the card never reach the barrier.
            anchors.fill: parent
        }

        Column {
            id: column
            width: parent.width
            topPadding: 22
            bottomPadding: 20
            spacing: 14

            Item {
                id: header
                x: 22
                width: parent.width - 44
                height: Math.max(titleColumn.implicitHeight, 32)
                Column {
                    id: titleColumn
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.rightMargin: 12
                    spacing: 4
                    KitText {
                        width: parent.width
                        text: route.asked.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        color: Tokens.palette.textPrimary
                        font: Tokens.titleFont(20, 700)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KitText {
                        visible: route.asked.subtitle !== ""
                        width: parent.width
                        text: route.asked.subtitle
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        lineHeight: 1.55
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(14, 400)
                    }
                }
                Pressable {
                    id: closeButton
                    objectName: "dialog-close"
                    anchors.right: parent.right
                    width: 32
                    height: 32
                    shape: "circle"
                    pressedScale: 0.9
                    label: "关闭"
                    onClicked: route.maybePop()
                    OrvaneToolTip {
                        target: closeButton
                        text: "关闭"
                    }
                    RoundRect {
                        anchors.fill: parent
                        radius: 16
                        color: Tokens.palette.fill
                        KitIcon {
                            anchors.centerIn: parent
                            name: "close"
                            size: 18
                            color: Tokens.palette.textSecondary
                        }
                    }
                }
            }

            Flickable {
                id: scroller
                objectName: "dialog-content"
                x: 22
                width: parent.width - 44
                readonly property real fixedParts: header.height + actionsFlow.height + column.topPadding + column.bottomPadding + 2 * column.spacing
                height: Math.min(contentHeight, Math.max(0, route.placement.maxHeight - fixedParts))
                contentHeight: contentColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Column {
                    id: contentColumn
                    width: scroller.width
                    KitText {
                        visible: route.asked.message !== ""
                        width: parent.width
                        text: route.asked.message
                        wrapMode: Text.Wrap
                        maximumLineCount: 100
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(14, 400)
                    }
                    Loader {
                        id: contentLoader
                        width: parent.width
                        sourceComponent: route.asked.content
                        onLoaded: {
                            KitRules.assignProperties(contentLoader.item, route.asked.contentProperties)
                            KitRules.offerProperty(contentLoader.item, "route", route)
                        }
                    }
                }
            }

            Flow {
                id: actionsFlow
                x: 22
                width: parent.width - 44
                visible: route.asked.buttonCount > 0 || !!actionsLoader.item
                height: visible ? implicitHeight : 0
                spacing: 10
                layoutDirection: Qt.RightToLeft
                Repeater {
                    // The buttons, last first (the row runs right to left).
                    model: route.asked.buttons
                    delegate: Item {
                        id: slot
                        required property kitEntry modelData
                        readonly property string kind: modelData.variant === "quiet" ? "quiet"
                            : (modelData.variant === "ink" || modelData.variant === "inkDanger") ? "ink" : "plain"
                        readonly property Item shown: kind === "quiet" ? quiet : (kind === "ink" ? ink : plain)
                        // An entry with `requireOnline: true` is inert while the client is offline.
                        readonly property bool usable: !slot.modelData.requireOnline || !OfflineFlag.offline
                        width: shown.width
                        height: shown.height
                        function choose() {
                            route.close(slot.modelData.value)
                        }
                        QuietButton {
                            id: quiet
                            visible: slot.kind === "quiet"
                            text: slot.modelData.label
                            buttonHeight: 40
                            enabled: visible && slot.usable
                            onClicked: slot.choose()
                        }
                        InkButton {
                            id: ink
                            visible: slot.kind === "ink"
                            text: slot.modelData.label
                            buttonHeight: 40
                            fillColor: slot.modelData.variant === "inkDanger" ? Tokens.palette.danger : "transparent"
                            opacity: slot.usable ? 1 : 0.45
                            enabled: visible && slot.usable
                            onClicked: slot.choose()
                        }
                        OrvaneButton {
                            id: plain
                            visible: slot.kind === "plain"
                            width: implicitWidth
                            height: implicitHeight
                            text: slot.modelData.label
                            variant: slot.modelData.variant !== "" ? slot.modelData.variant : "primary"
                            opacity: slot.usable ? 1 : 0.45
                            enabled: visible && slot.usable
                            onClicked: slot.choose()
                        }
                    }
                }
                Loader {
                    id: actionsLoader
                    sourceComponent: route.asked.actions
                    onLoaded: KitRules.offerProperty(actionsLoader.item, "route", route)
                }
            }
        }
    }
}
