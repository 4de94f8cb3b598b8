pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell

// One home tab: the master page and the detail pane with its own page stack.
// Wide: side by side with a divider. Narrow: the detail lies over the master
// while it holds a page. Both panes stay the same items across layouts.
SplitPaneScope {
    id: tab
    property Component master: null
    property Component emptyDetail: null
    property real masterWidth: 400
    signal masterWidthRequested(real width)

    readonly property real shownMasterWidth: SplitRules.clampMaster(masterWidth, width)
    readonly property bool hasDetail: controller ? controller.hasDetail : false
    clip: true

    Loader {
        id: masterPane
        objectName: "split-master"
        x: 0
        y: 0
        width: tab.wide ? tab.shownMasterWidth : tab.width
        height: tab.height
        clip: true
        enabled: tab.wide || !tab.hasDetail
        sourceComponent: tab.master
    }

    SplitDivider {
        id: divider
        visible: tab.wide
        x: tab.shownMasterWidth - width / 2
        height: tab.height
        onDragged: function (dx) {
            tab.masterWidthRequested(SplitRules.dragMaster(tab.shownMasterWidth, dx, tab.width))
        }
    }

    Item {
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
                Item {
                    Loader {
                        anchors.fill: parent
                        active: tab.wide
                        sourceComponent: tab.emptyDetail
                    }
                }
            }
            Component.onCompleted: if (tab.controller) tab.controller.navigator = navigator
        }
    }
    onControllerChanged: if (controller) controller.navigator = navigator
}
