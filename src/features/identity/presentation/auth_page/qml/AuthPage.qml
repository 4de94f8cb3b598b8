import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// The page shown while nobody is signed in: sign-in and registration,
// e-mail verification and password reset. Wide (a split card with the brand
// panel) from 820 px of available width, a narrow column below.
Item {
    id: root

    readonly property AuthPageController controller: handle.controller
    readonly property bool wide: root.width >= 820
    readonly property real margin: root.wide ? 40 : 20
    readonly property string view: root.controller ? root.controller.view : "main"

    // The legal documents are the router's to open.
    signal legalDocumentRequested(string documentId)

    AuthPageHandle {
        id: handle
    }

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
        anchors.fill: parent
        anchors.leftMargin: root.margin
        anchors.rightMargin: root.margin
        anchors.topMargin: root.margin
        anchors.bottomMargin: root.margin + KitRules.keyboardHeight
        contentWidth: width
        contentHeight: Math.max(height + 1, content.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: content
            width: Math.min(root.wide ? 820 : 440, scroller.width)
            height: cardLoader.item ? cardLoader.item.height : 0
            x: (scroller.width - width) / 2
            y: Math.max(0, (scroller.height - height) / 2) + content.rise
            opacity: 0
            property real rise: 14

            ParallelAnimation {
                running: true
                NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: AmbientMotion.accents ? 420 : 0; easing.type: Easing.OutCubic }
                NumberAnimation { target: content; property: "rise"; from: 14; to: 0; duration: AmbientMotion.accents ? 420 : 0; easing.type: Easing.OutCubic }
            }

            Loader {
                id: cardLoader
                width: parent.width
                sourceComponent: root.wide ? splitCard : narrowColumn
            }
        }
    }

    Component {
        id: viewComponent
        Item {
            id: holder
            property bool wideLayout: false
            width: parent ? parent.width : 0
            height: viewLoader.item ? viewLoader.item.implicitHeight : 0
            Behavior on height {
                enabled: AmbientMotion.enabled
                NumberAnimation { duration: 280; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
            }
            Loader {
                id: viewLoader
                width: parent.width
                active: root.controller !== null
                sourceComponent: root.view === "verify" ? verifyView : root.view === "reset" ? resetView : mainView
                onLoaded: {
                    if (AmbientMotion.enabled) {
                        viewLoader.opacity = 0
                        fadeIn.restart()
                    }
                }
            }
            NumberAnimation {
                id: fadeIn
                target: viewLoader
                property: "opacity"
                from: 0
                to: 1
                duration: 240
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
            }
            Component {
                id: mainView
                AuthMainView {
                    controller: root.controller
                    onLegalDocumentRequested: (id) => root.legalDocumentRequested(id)
                }
            }
            Component {
                id: verifyView
                AuthVerifyView {
                    controller: root.controller
                    wide: holder.wideLayout
                }
            }
            Component {
                id: resetView
                AuthResetView {
                    controller: root.controller
                    wide: holder.wideLayout
                }
            }
        }
    }

    Component {
        id: splitCard
        Rectangle {
            objectName: "desktop-auth-split-card"
            width: parent ? parent.width : 0
            height: Math.max(440, wideView.height + 72)
            radius: 28
            color: Tokens.palette.card
            border.width: 1
            border.color: Tokens.palette.border
            clip: true

            Rectangle {
                id: brandColumn
                width: 320
                height: parent.height
                radius: 28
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
                    compact: false
                }
            }
            Loader {
                id: wideView
                x: brandColumn.width + 40
                y: Math.max(36, (parent.height - height) / 2)
                width: parent.width - brandColumn.width - 80
                height: item ? item.height : 0
                sourceComponent: viewComponent
                onLoaded: wideView.item.wideLayout = true
            }
        }
    }

    Component {
        id: narrowColumn
        Column {
            width: parent ? parent.width : 0
            spacing: 20
            AuthBrandPanel {
                anchors.horizontalCenter: parent.horizontalCenter
                compact: true
            }
            Rectangle {
                objectName: "auth-card"
                width: parent.width
                height: narrowView.height + 48
                radius: 24
                color: Tokens.palette.card
                border.width: 1
                border.color: Tokens.palette.border
                Loader {
                    id: narrowView
                    x: 24
                    y: 24
                    width: parent.width - 48
                    height: item ? item.height : 0
                    sourceComponent: viewComponent
                }
            }
        }
    }
}
