import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The floating bottom action bar: back, refresh and the page's main action.
// It draws nothing without any of them. `refreshable: true` shows the
// refresh and a tap emits refreshTapped() (the icon spins its minimum turn,
// then follows `refreshing`). The page's actions are its children (or the
// `trailing` component): they sit at the bar's end, centred in the glass.
Item {
    id: bar
    property bool hasBack: false
    property bool refreshable: false
    property bool refreshing: false
    property Component trailing: null
    default property alias actions: actionRow.data
    signal back()
    signal refreshTapped()

    readonly property bool hasRefresh: bar.refreshable
    readonly property bool empty: !bar.hasBack && !bar.hasRefresh && !bar.trailing && actionRow.children.length === 0
    visible: !empty
    implicitHeight: empty ? 0 : frame.height

    V2EditorActionsController {
        id: state
        pageRefreshing: bar.refreshing
    }

    // The glass bar in the bottom frame: 12 px at the sides, 8 px below.
    OrvaneBottomFrame {
        id: frame
        width: bar.width
        OrvaneGlass {
            id: glass
            objectName: "v2-bottom-bar"
            anchors.fill: parent
            radius: 28
            blur: 14

            TactileIconButton {
                id: backButton
                objectName: "v2-bottom-back-btn"
                visible: bar.hasBack
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                iconSize: 19
                icon: "back"
                iconColor: Tokens.palette.textPrimary
                label: "返回"
                onClicked: bar.back()
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                TactileIconButton {
                    id: refreshButton
                    objectName: "v2-bottom-refresh-btn"
                    visible: bar.hasRefresh
                    anchors.verticalCenter: parent.verticalCenter
                    size: 44
                    icon: "refresh"
                    iconColor: (state.localRefreshing || bar.refreshing) ? Tokens.palette.accent : Tokens.palette.textSecondary
                    label: "刷新"
                    // The controller plays the selection haptic of a refresh tap.
                    haptic: false
                    enabled: state.refreshEnabled
                    onClicked: {
                        if (state.startRefresh())
                            bar.refreshTapped()
                    }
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
                    anchors.verticalCenter: parent.verticalCenter
                    active: !!bar.trailing
                    sourceComponent: bar.trailing
                }
                Row {
                    id: actionRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                }
                Item { width: 4; height: 1 }
            }
        }
    }
}
