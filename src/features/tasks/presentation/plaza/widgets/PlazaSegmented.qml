pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// The switch between 我的任务 and 全部任务.
Rectangle {
    id: track
    // "mine" or "all"
    property string view: "mine"
    signal picked(string view)

    readonly property var members: [{ "wire": "mine", "label": "我的任务" }, { "wire": "all", "label": "全部任务" }]
    readonly property int index: track.view === "all" ? 1 : 0
    readonly property real segmentWidth: (track.width - 6) / 2

    implicitWidth: 320
    implicitHeight: 40
    radius: 12
    color: Tokens.palette.fill

    Rectangle {
        x: 3 + track.index * track.segmentWidth
        y: 3
        width: track.segmentWidth
        height: 34
        radius: 9
        color: Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card
        Behavior on x { NumberAnimation { duration: 280; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] } }
    }
    Row {
        x: 3
        y: 3
        Repeater {
            model: track.members
            delegate: Item {
                id: half
                required property var modelData
                required property int index
                readonly property bool selected: half.index === track.index
                objectName: "plaza-segment-" + half.modelData.wire
                width: track.segmentWidth
                height: 34
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: half.modelData.label
                Accessible.checkable: true
                Accessible.checked: half.selected
                Keys.onSpacePressed: track.picked(half.modelData.wire)
                Keys.onReturnPressed: track.picked(half.modelData.wire)
                Text {
                    anchors.centerIn: parent
                    text: half.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: half.selected ? Font.DemiBold : Font.Medium
                    color: half.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                    Behavior on color { ColorAnimation { duration: 180 } }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 9
                    color: "transparent"
                    border.width: half.activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: track.picked(half.modelData.wire)
                }
            }
        }
    }
}
