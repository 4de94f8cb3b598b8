import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// Shown while the stored session is restored: the mark and 正在进入….
Item {
    id: root

    property real progress: !AmbientMotion.accents ? 1 : 0
    SplashMotion {
        id: frame
        progress: root.progress
    }

    objectName: "auth-splash"

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }
    AuthBackdrop {
        anchors.fill: parent
    }

    NumberAnimation on progress {
        running: !!AmbientMotion.accents
        from: 0
        to: 1
        duration: 820
    }

    Column {
        anchors.centerIn: parent
        spacing: 22

        OrvaneMark {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            size: 84
            opacity: frame.markOpacity
            scale: frame.markScale
            transform: Translate { y: frame.markDrop }
            wingOffset: Qt.point(frame.wingX, frame.wingY)
            wingScale: frame.wingScale
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            opacity: frame.textOpacity
            transform: Translate { y: frame.textDrop }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "岚驿"
                font.pixelSize: 30
                font.weight: Font.Bold
                color: Tokens.palette.textPrimary
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "正在进入…"
                font.pixelSize: 14
                color: Tokens.palette.textSecondary
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
