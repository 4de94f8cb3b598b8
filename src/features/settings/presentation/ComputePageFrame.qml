pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The frame of the usage and ledger pages: the scaffold with the content at
// most 760 wide, which can be pulled down to refresh, the page title, and the
// bottom bar with the back button and the refresh button.
FocusScope {
    id: frame
    property string title: ""
    // A load of the page is on its way: the bar's refresh waits for it.
    property bool refreshing: false
    property string scrollName: ""
    default property alias content: column.data
    // The content was pulled down far enough and let go.
    signal pulled()
    signal refreshTapped()

    function goBack() {
        if (OrvaneModals.navigatorOf(frame))
            OrvaneModals.navigatorOf(frame).maybePop()
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: frame.scrollName
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(760, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            // Always scrolls, even when short, so that a pull reloads.
            contentHeight: Math.max(column.implicitHeight + 16 + bar.height + 28, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: frame.title
            onDragEnded: {
                if (scroller.contentY < -64)
                    frame.pulled()
            }

            KitSpinner {
                id: pullIndicator
                visible: scroller.contentY < -8
                turning: pullIndicator.visible
                x: (scroller.width - width) / 2
                y: -Math.min(48, -scroller.contentY) + 12
                width: 22
                height: 22
                color: Tokens.palette.accent
                Accessible.ignored: true
            }

            Column {
                id: column
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                VurirePageTitle {
                    width: parent.width
                    compact: true
                    title: frame.title
                    Accessible.name: frame.title
                }
            }
        }

        V2EditorActions {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            refreshable: true
            refreshing: frame.refreshing
            onRefreshTapped: frame.refreshTapped()
            onBack: frame.goBack()
        }
    }
}
