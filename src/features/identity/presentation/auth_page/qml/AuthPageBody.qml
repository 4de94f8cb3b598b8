import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// The sign-in page's content: sign-in and registration, e-mail verification
// and password reset. Wide (a split card with the brand panel) from 820 px of
// available width, a narrow column below.
Item {
    id: root

    required property AuthPageController controller
    readonly property bool wide: root.width >= 820
    readonly property real margin: root.wide ? 40 : 20

    // The legal documents are the router's to open.
    signal legalDocumentRequested(string documentId)

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }
    AuthBackdrop {
        anchors.fill: parent
    }

    // A tap that no control takes removes the keyboard focus.
    MouseArea {
        anchors.fill: parent
        onClicked: sink.forceActiveFocus()
    }
    Item {
        id: sink
        activeFocusOnTab: false
    }

    Flickable {
        id: scroller
        objectName: "auth-scroll"
        anchors.fill: parent
        anchors.leftMargin: root.margin
        anchors.rightMargin: root.margin
        anchors.topMargin: root.margin
        anchors.bottomMargin: root.margin + KitRules.keyboardHeight
        contentWidth: width
        contentHeight: Math.max(height + 1, content.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // A tap on the empty part of the content removes the focus too.
        MouseArea {
            width: scroller.contentWidth
            height: scroller.contentHeight
            onClicked: sink.forceActiveFocus()
        }

        Item {
            id: content
            property real rise: 14
            width: Math.min(root.wide ? 820 : 440, scroller.width)
            height: root.wide ? splitCard.height : narrowColumn.height
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - height) / 2) + content.rise
            opacity: 0

            ParallelAnimation {
                running: true
                NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: AmbientMotion.accents ? 420 : 0; easing.type: Easing.OutCubic }
                NumberAnimation { target: content; property: "rise"; from: 14; to: 0; duration: AmbientMotion.accents ? 420 : 0; easing.type: Easing.OutCubic }
            }

            // Wide: the brand panel on the left of one card.
            RoundRect {
                id: splitCard
                objectName: "desktop-auth-split-card"
                visible: root.wide
                width: parent.width
                height: Math.max(440, viewHost.height + 72)
                radius: 28
                color: Tokens.palette.card
                border.width: 1
                border.color: Tokens.palette.border

                RoundRect {
                    id: brandColumn
                    x: 1
                    y: 1
                    width: 320
                    height: parent.height - 2
                    radius: 27
                    color: Tokens.palette.panel
                    Rectangle {
                        anchors.right: parent.right
                        width: 28
                        height: parent.height
                        color: Tokens.palette.panel
                    }
                    Rectangle {
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: Tokens.palette.divider
                    }
                    AuthBrandPanel {
                        anchors.centerIn: parent
                        visible: root.wide
                        compact: false
                    }
                }
                Item {
                    id: wideSlot
                    x: brandColumn.width + 40
                    y: Math.max(36, (parent.height - height) / 2)
                    width: parent.width - brandColumn.width - 80
                    height: viewHost.height
                }
            }

            // Narrow: the compact brand above the card.
            Column {
                id: narrowColumn
                visible: !root.wide
                width: parent.width
                spacing: 20
                AuthBrandPanel {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !root.wide
                    compact: true
                }
                RoundRect {
                    objectName: "auth-card"
                    width: parent.width
                    height: viewHost.height + 48
                    radius: 24
                    color: Tokens.palette.card
                    border.width: 1
                    border.color: Tokens.palette.border
                    Item {
                        id: narrowSlot
                        x: 24
                        y: 24
                        width: parent.width - 48
                        height: viewHost.height
                    }
                }
            }

            // The one view, in whichever card the layout shows.
            Item {
                id: viewHost
                parent: root.wide ? wideSlot : narrowSlot
                width: parent ? parent.width : 0
                height: root.controller.view === AuthPageController.View.verify ? verifyView.implicitHeight
                        : root.controller.view === AuthPageController.View.reset ? resetView.implicitHeight
                        : mainView.implicitHeight
                Behavior on height {
                    enabled: AmbientMotion.enabled
                    NumberAnimation { duration: 280; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
                }

                AuthMainView {
                    id: mainView
                    width: parent.width
                    visible: root.controller.view === AuthPageController.View.main
                    controller: root.controller
                    onLegalDocumentRequested: (id) => root.legalDocumentRequested(id)
                }
                AuthVerifyView {
                    id: verifyView
                    width: parent.width
                    visible: root.controller.view === AuthPageController.View.verify
                    controller: root.controller
                    wide: root.wide
                }
                AuthResetView {
                    id: resetView
                    width: parent.width
                    visible: root.controller.view === AuthPageController.View.reset
                    controller: root.controller
                    wide: root.wide
                }
            }
        }
    }
}
