import QtQuick
import Orvane.PhotoAnnotate

// The grid's header for the bound hub body: Qt 6.4's grid views make no
// component of a bound file, so the header's component is made here.
QtObject {
    id: source
    property PhotoAnnotateHubController controller: null
    readonly property Component header: Component {
        PhotoHubHeader {
            controller: source.controller // qmllint disable unqualified
        }
    }
}
