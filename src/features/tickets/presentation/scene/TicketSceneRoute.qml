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
    barrierLabel: "出票"
    transitionMs: 260
    reverseTransitionMs: 260

    TicketScene {
        anchors.fill: parent
        controller: route.controller
        opacity: route.position
    }
}
