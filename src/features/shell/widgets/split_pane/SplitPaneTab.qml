pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Shell

// One home tab: the master page and the detail pane with its own page stack.
// Wide: side by side with a divider. Narrow: the detail lies over the master
// while it holds a page. Both panes stay the same items across layouts.
SplitPaneScope {
    id: tab
    // The master page: the tab's children go into the master pane.
    default property alias master: masterPane.data
    // What the wide detail pane shows while it holds no page.
    property string emptyIcon: ""
    property string emptyTitle: ""
    property string emptyHint: ""
    property real masterWidth: 400
    signal masterWidthRequested(real width)

    readonly property real shownMasterWidth: SplitRules.clampMaster(masterWidth, width)
    readonly property bool hasDetail: controller ? controller.hasDetail : false
    clip: true

    // A tab that comes on screen settles in from 10 px below, on the snap spring.
    transform: Translate { id: lift; y: 0 }
    transformOrigin: Item.Top
    onVisibleChanged: if (visible && AmbientMotion.enabled) entrance.restart()
    ParallelAnimation {
        id: entrance
        objectName: "tab-entrance"
        NumberAnimation { target: lift; property: "y"; from: 10; to: 0; duration: 260; easing: SpringEasing.snap }
        NumberAnimation { target: tab; property: "scale"; from: 0.986; to: 1; duration: 260; easing: SpringEasing.snap }
    }

    Item {
        id: masterPane
        objectName: "split-master"
        x: 0
        y: 0
        width: tab.wide ? tab.shownMasterWidth : tab.width
        height: tab.height
        clip: true
        enabled: tab.wide || !tab.hasDetail
    }

    SplitDivider {
        id: divider
        z: 2
        visible: tab.wide
        x: tab.shownMasterWidth - width / 2
        height: tab.height
        onDragged: function (dx) {
            tab.masterWidthRequested(SplitRules.dragMaster(tab.shownMasterWidth, dx, tab.width))
        }
    }

    // Arrow keys move the focus within the pane and stop at its edges.
    PaneFocusScope {
        id: detailPane
        objectName: "split-detail"
        x: tab.wide ? tab.shownMasterWidth : 0
        width: tab.wide ? tab.width - tab.shownMasterWidth : tab.width
        height: tab.height
        clip: true
        visible: tab.wide || tab.hasDetail
        OrvaneNavigator {
            id: navigator
            objectName: "split-navigator"
            anchors.fill: parent
            initialName: "split-empty-" + (tab.controller ? tab.controller.tabId : "")
            initialPage: Component {
                SplitEmptyPlaceholder {
                    visible: tab.wide
                    icon: tab.emptyIcon
                    title: tab.emptyTitle
                    hint: tab.emptyHint
                }
            }
            Component.onCompleted: if (tab.controller) tab.controller.navigator = navigator
        }
    }
    onControllerChanged: if (controller) controller.navigator = navigator
}
