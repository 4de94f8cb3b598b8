import QtQuick
import Orvane.Tickets

// The ticket scene held at one stage, filling the window as its route does.
TicketScene {
    required property TicketSceneController scene
    controller: scene
}
