import QtQuick
import Orvane.Design
import Orvane.App

// The frame-rate overlay over the whole window while its switch is on. It
// counts the frames the window shows; being shown keeps the window drawing.
Item {
    id: overlay
    objectName: "frame-rate-overlay"
    visible: meter.enabled
    z: 1000

    FrameRateMeter {
        id: meter
    }
    Connections {
        target: overlay.Window.window
        enabled: meter.enabled
        function onFrameSwapped() {
            meter.frame()
            // Ask for the next frame so the count stays live while nothing moves.
            if (overlay.Window.window)
                overlay.Window.window.update()
        }
    }

    RoundRect {
        x: parent.width - width - 12
        y: 12
        width: label.implicitWidth + 16
        height: 26
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.62)
        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: meter.fps + " FPS"
            color: meter.fps >= 50 ? "#34C759" : meter.fps >= 30 ? "#FFCC00" : "#FF3B30"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.family: "monospace"
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: "帧率 " + meter.fps
    }
}
