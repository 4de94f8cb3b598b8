import QtQuick
import Orvane.Design
import Orvane.Widgets

// The fading scrim under the status bar: nearly opaque over the inset, gone
// 34 px below it. Takes no pointer input.
Item {
    id: root
    property real topInset: 0
    readonly property var stops: KitRules.statusBarScrimStops(topInset)
    readonly property color base: Tokens.palette.background
    layer.enabled: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            id: gradient
        }
    }
    Component {
        id: stopComponent
        GradientStop {}
    }
    function rebuild() {
        const list = []
        for (const s of root.stops)
            list.push(stopComponent.createObject(root, {
                position: s.position,
                color: Qt.rgba(root.base.r, root.base.g, root.base.b, root.base.a * s.opacity)
            }))
        gradient.stops = list
    }
    onStopsChanged: rebuild()
    onBaseChanged: rebuild()
    Component.onCompleted: rebuild()
}
