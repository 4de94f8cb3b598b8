import QtQuick
import Orvane.Widgets

// The frame of a page pushed with orvaneRoute: the page backdrop, the slide
// in from the right over the page below (which slides a third to the left,
// dimmed), and the edge shadow. With animations disabled by the platform the
// page only fades and cannot be swiped.
OrvanePageRoute {
    id: route
    contentParent: backdrop
    readonly property real slide: backGestureEnabled ? (1 - position) * width - coverage * width / 3 : 0

    opacity: backGestureEnabled ? 1 : position
    visible: position > 0
    Accessible.role: Accessible.Pane
    Accessible.name: route.name

    Rectangle {
        visible: route.backGestureEnabled && route.position < 1
        x: route.slide - width
        width: 14
        height: route.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0.10)
            }
        }
    }
    OrvaneBackdrop {
        id: backdrop
        ocean: true
        x: route.slide
        width: route.width
        height: route.height
    }
    Rectangle {
        x: route.slide
        width: route.width
        height: route.height
        visible: route.coverage > 0
        color: "black"
        opacity: route.coverage * 24 / 255
    }
}
