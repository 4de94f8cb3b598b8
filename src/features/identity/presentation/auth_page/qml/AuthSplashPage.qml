import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// Shown while the stored session is restored: the mark and 正在进入….
Item {
    id: root

    property real progress: AmbientMotion.platformDisablesAnimations ? 1 : 0
    readonly property var frame: AuthMotion.splash(root.progress)

    objectName: "auth-splash"

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }
    AuthBackdrop {
        anchors.fill: parent
    }

    NumberAnimation on progress {
        running: !AmbientMotion.platformDisablesAnimations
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
            opacity: root.frame.markOpacity
            scale: root.frame.markScale
            transform: Translate { y: root.frame.markDrop }
            wingOffset: Qt.point(root.frame.wingX, root.frame.wingY)
            wingScale: root.frame.wingScale
        }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            opacity: root.frame.textOpacity
            transform: Translate { y: root.frame.textDrop }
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
