import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// The brand: the mark with its breathing aura, 岚驿 and, in full, the tagline.
Item {
    id: root

    property bool compact: false
    readonly property real markSize: root.compact ? 64 : 84
    property real t: 0.5
    BrandAuraMotion {
        id: aura
        t: root.t
        dark: Tokens.isDark
        still: !AmbientMotion.accents
    }

    implicitWidth: Math.max(column.implicitWidth, root.markSize * 2.6)
    implicitHeight: column.implicitHeight

    // Forward and back, 3600 ms each way; at rest at 0.5.
    SequentialAnimation {
        running: AmbientMotion.enabled && root.visible
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "t"; from: 0.5; to: 1; duration: 1800 }
        NumberAnimation { target: root; property: "t"; from: 1; to: 0; duration: 3600 }
        NumberAnimation { target: root; property: "t"; from: 0; to: 0.5; duration: 1800 }
        onRunningChanged: {
            if (!running)
                root.t = 0.5
        }
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Item {
            id: markBox
            width: root.markSize
            height: root.markSize
            anchors.horizontalCenter: parent.horizontalCenter

            Item {
                readonly property real side: root.markSize * 2.6
                x: (markBox.width - side) / 2 + 0.10 * root.markSize
                y: (markBox.height - side) / 2 + 0.08 * root.markSize
                width: side
                height: side
                AuthGlow {
                    anchors.fill: parent
                    tint: Tokens.palette.accent
                    alpha: aura.accentAlpha
                    middle: 0.45
                    middleShare: 0.36
                }
            }
            Item {
                readonly property real side: root.markSize * 2.21
                x: (markBox.width - side) / 2 - 0.26 * root.markSize
                y: (markBox.height - side) / 2 - 0.22 * root.markSize
                width: side
                height: side
                AuthGlow {
                    anchors.fill: parent
                    tint: "#F4C452"
                    alpha: aura.goldAlpha
                    middle: 0.42
                    middleShare: 0.32
                }
            }
            OrvaneMark {
                width: root.markSize
                height: root.markSize
                y: aura.markLift
                size: root.markSize
                wingOffset: Qt.point(0, aura.wingY)
                wingScale: aura.wingScale
            }
        }

        Item {
            width: 1
            height: root.compact ? 14 : 20
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "岚驿"
            font.pixelSize: root.compact ? 32 : 36
            font.weight: Font.Bold
            color: Tokens.palette.textPrimary
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            visible: !root.compact
            width: 1
            height: 8
        }
        Text {
            visible: !root.compact
            anchors.horizontalCenter: parent.horizontalCenter
            text: "把答应的事，留在光里"
            font.pixelSize: 14
            color: Tokens.palette.textSecondary
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
