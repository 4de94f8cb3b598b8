pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell

// Drawn over a list row whose key is the one open in the wide detail pane.
Item {
    id: frame
    property string selectionKey: ""
    property real radius: 22
    default property alias content: holder.data
    property SplitPaneScope scope: null
    readonly property bool selected: scope && scope.wide && scope.controller && selectionKey !== ""
                                     ? scope.controller.selectedKey === selectionKey : false
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Component.onCompleted: scope = SplitPanes.scopeOf(frame)
    Item {
        id: holder
        anchors.fill: parent
    }
    SelectedFrame {
        anchors.fill: parent
        visible: frame.selected
        radius: frame.radius
    }
}
