import QtQuick
import Orvane.Chat

// The results list's footer for a bound page: Qt 6.4's list views make no
// component of a bound file, so the footer's component is made here.
QtObject {
    id: source
    property ChatSearchController controller: null
    readonly property Component footer: Component {
        ChatSearchMore {
            controller: source.controller // qmllint disable unqualified
        }
    }
}
