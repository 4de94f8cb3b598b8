import QtQuick
import Orvane.Widgets

// A full-width row with the back button; back asks the route's guards first.
Item {
    id: root
    implicitHeight: 40
    width: parent ? parent.width : 0
    height: 40
    CircleIconButton {
        icon: "back"
        label: "返回"
        diameter: 40
        onClicked: {
            if (OrvaneModals.navigatorOf(root))
                OrvaneModals.navigatorOf(root).maybePop()
        }
    }
}
