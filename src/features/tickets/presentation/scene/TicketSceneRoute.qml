pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tickets

// The ticket moment's route: the scene over a transparent barrier that a tap
// does not dismiss, fading in and out over 260 ms.
OrvaneModalRoute {
    id: route
    required property TicketSceneController controller

    objectName: "ticket-scene-route"
    barrierDismissible: false
    transitionMs: 260
    reverseTransitionMs: 260

    TicketScene {
        anchors.fill: parent
        controller: route.controller
        opacity: route.position
        // The back action of a keyboard: the scene closes as by 跳过.
        focus: true
        Keys.onEscapePressed: route.controller.closePressed()
    }
}
