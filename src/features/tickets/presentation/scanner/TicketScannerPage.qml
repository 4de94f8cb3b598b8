pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// 扫描任务票: the camera over the whole window with a viewfinder, the back
// button and title on top and the hint below. Closes with the task id of the
// first ticket code it reads; turns to its warning look once it has read a
// code that is not one.
Item {
    id: page
    objectName: "TicketScannerPage"

    readonly property TicketScannerController controller: scanner
    readonly property color frameColor: scanner.invalid ? Tokens.palette.warning : "white"
    readonly property color hintColor: scanner.invalid ? Tokens.palette.warning : "white"

    // The viewfinder's colour moves over 220 ms, the hint's over 200 ms.
    property color frameShown: page.frameColor
    property color hintShown: page.hintColor
    // The pill's edge is the frame colour, moving with the hint.
    property color hintEdgeShown: page.frameColor
    Behavior on frameShown { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on hintShown { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
    Behavior on hintEdgeShown { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.Pane
    Accessible.name: "扫描任务票"
    focus: true
    Keys.onEscapePressed: scanner.back()

    TicketScannerController {
        id: scanner
        view: page
    }

    Rectangle {
        anchors.fill: parent
        color: "#0A0D14"
    }

    QrScannerView {
        objectName: "ticket-qr-scanner"
        anchors.fill: parent
        compact: false
        background: "#0A0D14"
        // Above the hint.
        controlsBottom: 84
        onCaptured: capture => scanner.detect(capture)
    }

    ContinuousRect {
        objectName: "ticket-scanner-frame"
        anchors.centerIn: parent
        width: 244
        height: 244
        radius: 36
        color: Qt.rgba(1, 1, 1, 0.03)
        borderWidth: 2
        borderColor: Qt.alpha(page.frameShown, 0.78)
        Accessible.ignored: true
    }

    Item {
        id: topBar
        x: 16
        y: 8
        width: page.width - 32
        height: 40

        Pressable {
            id: backButton
            objectName: "ticket-scanner-back"
            width: 40
            height: 40
            shape: "circle"
            radius: 20
            pressedScale: 0.92
            label: "返回"
            onClicked: scanner.back()

            RoundRect {
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(0, 0, 0, 0.46)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.16)
                KitIcon {
                    anchors.centerIn: parent
                    name: "back"
                    size: 18
                    color: "white"
                    Accessible.ignored: true
                }
            }
            OrvaneToolTip {
                target: backButton
                text: "返回"
            }
        }
        KitText {
            x: 40
            width: topBar.width - 80
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "扫描任务票"
            color: "white"
            font: Tokens.titleFont(17, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    ContinuousRect {
        id: hint
        objectName: "ticket-scanner-hint"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(hintRow.implicitWidth + 32, page.width - 40)
        height: hintRow.implicitHeight + 24
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.68)
        borderWidth: 0.5
        borderColor: Qt.alpha(page.hintEdgeShown, 0.24)

        Row {
            id: hintRow
            x: 16
            y: 12
            width: hint.width - 32
            spacing: 10
            KitIcon {
                id: hintIcon
                anchors.verticalCenter: parent.verticalCenter
                name: scanner.hintIcon
                size: 18
                color: page.hintShown
                Accessible.ignored: true
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, page.width - 40 - 32 - 28)
                maximumLineCount: 3
                wrapMode: Text.Wrap
                text: scanner.hintText
                color: page.hintShown
                font: Tokens.labelFont(13.5, 500)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
