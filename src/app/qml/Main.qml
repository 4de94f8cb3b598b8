import QtQuick
import QtQuick.Window
import Orvane.Design
import Orvane.Widgets
import Orvane.App

// The window, and the layers around every page, from the outside in: the
// backdrop that paints the palette background once for the whole app, the
// in-app banner host, then the root navigator whose first page is the gate.
Window {
    id: root
    width: 1100
    height: 760
    minimumWidth: 420
    minimumHeight: 560
    visible: true
    title: "岚驿"
    color: Tokens.palette.background

    OrvaneBackdrop {
        anchors.fill: parent
        ocean: false

        NotificationBannerHost {
            anchors.fill: parent

            OrvaneNavigator {
                id: rootNavigator
                objectName: "root-navigator"
                anchors.fill: parent
                focus: true
                initialName: "root"
                initialPage: Component {
                    RootGate {}
                }
            }
        }
    }
}
