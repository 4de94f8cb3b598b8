import QtQuick
import QtMultimedia
import Orvane.Design
import Orvane.Widgets

// The camera view in which the client reads QR codes: the preview, the tap
// focus ring, the torch and lens buttons, and a Chinese explanation when the
// camera cannot start. Every detection goes to `detected` (the codes' texts)
// and `captured` (the codes of the frame in order, each with its raw text or
// none).
Item {
    id: view
    // Behind the preview: what shows while the camera starts or is missing.
    property color background: "black"
    property bool compact: false
    property real controlsBottom: 16
    signal detected(var codes)
    signal captured(qrCapture capture)

    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: "扫描二维码"

    QrScannerController {
        id: scanner
        compact: view.compact
        videoOutput: preview
        onDetected: codes => view.detected(codes)
        onCaptured: capture => view.captured(capture)
    }

    Rectangle { anchors.fill: parent; color: view.background }
    VideoOutput {
        id: preview
        anchors.fill: parent
        visible: !scanner.hasError
        fillMode: VideoOutput.PreserveAspectCrop
    }

    PinchHandler {
        id: pinch
        target: null
        minimumPointCount: 2
        onActiveChanged: if (active) scanner.pinchStarted(2)
        onActiveScaleChanged: scanner.pinchUpdated(2, activeScale)
    }
    PointHandler {
        id: point
        acceptedDevices: PointerDevice.AllDevices
        onActiveChanged: active ? scanner.pointerDown(point.point.position) : scanner.pointerUp(point.point.position)
        onPointChanged: if (active) scanner.pointerMove(point.point.position)
        onCanceled: scanner.pointerCancel()
    }

    ContinuousRect {
        id: ring
        visible: scanner.ringShown
        width: 64
        height: 64
        x: scanner.ringPosition.x - 32
        y: scanner.ringPosition.y - 32
        radius: 14
        color: "transparent"
        borderWidth: 1.8
        borderColor: "#FFD60A"
        Accessible.ignored: true
        NumberAnimation on scale { id: ringPop; from: 1.32; to: 1.0; duration: 260; easing: SpringEasing.snap }
        Connections {
            target: scanner
            function onRingGenerationChanged() { ringPop.restart() }
        }
    }

    component ActionPill: RoundRect {
        id: pill
        required property string label
        required property string glyph
        required property bool compact
        property bool active: false
        signal clicked()
        height: pill.compact ? 32 : 38
        width: pillRow.implicitWidth + (pill.compact ? 20 : 28)
        radius: height / 2
        color: active ? "#FFD60A" : Qt.rgba(0, 0, 0, 0.56)
        border.width: 0.6
        border.color: active ? "#FFD60A" : Qt.rgba(1, 1, 1, 0.2)
        Behavior on color { ColorAnimation { duration: 260; easing: SpringEasing.snap } }
        Behavior on width { NumberAnimation { duration: 260; easing: SpringEasing.snap } }
        Behavior on height { NumberAnimation { duration: 260; easing: SpringEasing.snap } }
        scale: pillTap.pressed ? 0.99 : 1
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: pill.label
        Accessible.onPressAction: pill.clicked()
        Keys.onReturnPressed: pill.clicked()
        Keys.onSpacePressed: pill.clicked()
        RoundRect { anchors.fill: parent; anchors.margins: -3; radius: height / 2; color: "transparent"; visible: pill.activeFocus; border.width: 2; border.color: "white" }
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            KitIcon { anchors.verticalCenter: parent.verticalCenter; width: pill.compact ? 15 : 17; height: width; name: pill.glyph; color: pill.active ? "black" : "white"; Accessible.ignored: true }
            Text { text: pill.label; textFormat: Text.PlainText; color: pill.active ? "black" : "white"; font: Tokens.labelFont(pill.compact ? 11.5 : 12.5, 600) }
        }
        TapHandler { id: pillTap; onTapped: pill.clicked() }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: view.controlsBottom
        spacing: view.compact ? 8 : 12
        visible: !scanner.hasError
        ActionPill {
            visible: scanner.torchShown
            compact: view.compact
            label: scanner.torchLabel
            glyph: scanner.torchOn ? "torch-on" : "torch"
            active: scanner.torchOn
            onClicked: scanner.toggleTorch()
        }
        ActionPill {
            visible: scanner.lensShown
            compact: view.compact
            label: "切换镜头"
            glyph: "lens"
            onClicked: scanner.switchLens()
        }
    }

    Column {
        visible: scanner.hasError
        anchors.centerIn: parent
        width: view.width - (view.compact ? 36 : 64)
        spacing: 0
        RoundRect {
            anchors.horizontalCenter: parent.horizontalCenter
            width: view.compact ? 44 : 56
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.08)
            KitIcon { anchors.centerIn: parent; width: view.compact ? 22 : 26; height: width; name: "blocked"; color: Qt.rgba(1, 1, 1, 0.7); Accessible.ignored: true }
        }
        Item { width: 1; height: view.compact ? 10 : 16 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: scanner.errorTitle
            textFormat: Text.PlainText
            color: "white"
            font: Tokens.titleFont(view.compact ? 15 : 17, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: scanner.errorTitle
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: scanner.errorMessage
            textFormat: Text.PlainText
            lineHeight: 1.5
            color: Qt.rgba(1, 1, 1, 0.7)
            font: Tokens.labelFont(view.compact ? 12 : 13.5, 400)
            Accessible.role: Accessible.StaticText
            Accessible.name: scanner.errorMessage
        }
    }
}
