import QtQuick
import Orvane.Widgets

// The modal bottom sheet presenter: a barrier and the content (a VurireSheet)
// rising from the bottom edge; may be taller than half the window.
OrvaneModalRoute {
    id: route
    property Component content: null
    property var contentProperties
    property real barrierOpacity: 0.32

    transitionMs: 300
    reverseTransitionMs: 250
    barrierLabel: "关闭"
    objectName: "orvane-bottom-sheet"

    MouseArea {
        objectName: "sheet-barrier"
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: "关闭"
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: route.barrierOpacity * route.position
        }
    }
    Loader {
        id: loader
        width: Math.min(route.width, 720)
        x: (route.width - width) / 2
        y: route.height - height + (1 - KitRules.curve("easeOutCubic", route.position)) * height
        sourceComponent: route.content
        onLoaded: {
            KitRules.assignProperties(loader.item, route.contentProperties)
            KitRules.offerProperty(loader.item, "route", route)
        }
    }
}
