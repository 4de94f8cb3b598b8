import QtQuick
import Orvane.Design
import Orvane.Editor

// The floating bottom action bar: back, refresh and the page's main action.
// It draws nothing without any of them. `refresh` is a function that may
// return a promise; a failure the page did not report goes to the error toast.
Item {
    id: bar
    property bool hasBack: false
    property var refresh: null
    property bool refreshing: false
    property Component trailing: null
    signal back()

    readonly property bool hasRefresh: !!bar.refresh
    readonly property bool empty: !bar.hasBack && !bar.hasRefresh && !bar.trailing
    visible: !empty
    implicitHeight: empty ? 0 : 60

    V2EditorActionsController {
        id: state
        pageRefreshing: bar.refreshing
    }

    // Stand-in for the frosted glass panel in the bottom frame.
    Rectangle {
        anchors.fill: parent
        radius: 28
        color: Qt.rgba(Tokens.palette.elevated.r, Tokens.palette.elevated.g, Tokens.palette.elevated.b, 0.92)
        border.width: 1
        border.color: Tokens.palette.divider

        V2EditorIconButton {
            visible: bar.hasBack
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            icon: "←"
            label: "返回"
            onTriggered: bar.back()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            V2EditorIconButton {
                id: refreshButton
                objectName: "v2-bottom-refresh-btn"
                visible: bar.hasRefresh
                icon: "↻"
                label: "刷新"
                hasAction: state.refreshEnabled
                tint: (state.localRefreshing || bar.refreshing) ? Tokens.palette.accent : Tokens.palette.textSecondary
                onTriggered: state.refreshWith(bar.refresh)
                RotationAnimation on rotation {
                    running: state.spinning
                    from: 0
                    to: 360
                    duration: 650
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) refreshButton.rotation = 0
                }
            }
            Loader {
                active: !!bar.trailing
                sourceComponent: bar.trailing
            }
            Item { width: 4; height: 1 }
        }
    }
}
