import QtQuick
import Orvane.Design
import Orvane.Widgets

// The fading scrim under the status bar: nearly opaque over the inset, gone
// 34 px below it. Takes no pointer input.
Item {
    id: root
    property real topInset: 0
    readonly property color base: Tokens.palette.background
    layer.enabled: true

    // Seven stops over the inset and the 34 px below it.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 0); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 0)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 1); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 1)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 2); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 2)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 3); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 3)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 4); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 4)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 5); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 5)) }
            GradientStop { position: KitRules.statusBarScrimPosition(root.topInset, 6); color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * KitRules.statusBarScrimOpacity(root.topInset, 6)) }
        }
    }
}
