pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// Where the task stands on 前置条件 → 执行条目 → 最终确认: three nodes on a
// track with the lines between them, and the names below.
PaperCard {
    id: gate
    // Three detailStation values.
    property var stations: []
    objectName: "detail-gate-path"

    Column {
        width: parent.width
        spacing: 8
        Item {
            id: track
            width: parent.width
            height: 26
            Repeater {
                model: gate.stations
                delegate: RoundRect {
                    id: node
                    required property int index
                    required property detailStation modelData
                    readonly property int state_: node.modelData.state
                    objectName: "detail-station-" + index
                    x: track.width * (2 * index + 1) / 6 - 13
                    width: 26
                    height: 26
                    radius: 13
                    color: state_ === TaskDetailController.DoneStation ? Tokens.palette.success
                        : state_ === TaskDetailController.CurrentStation ? Tokens.palette.card : Tokens.palette.elevated
                    border.width: state_ === TaskDetailController.CurrentStation ? 2 : 0
                    border.color: Tokens.palette.accent
                    Behavior on color { ColorAnimation { duration: 300 } }
                    Accessible.role: Accessible.StaticText
                    Accessible.name: node.modelData.accessibleName
                    // The line on to the next station, green once this one is done.
                    RoundRect {
                        visible: node.index < 2
                        x: 28
                        y: 12
                        width: Math.max(0, track.width / 3 - 30)
                        height: 2
                        radius: 1
                        color: node.state_ === TaskDetailController.DoneStation ? Tokens.palette.success : Tokens.palette.divider
                        Behavior on color { ColorAnimation { duration: 300 } }
                    }
                    KitIcon {
                        anchors.centerIn: parent
                        visible: node.state_ !== TaskDetailController.CurrentStation
                        name: node.state_ === TaskDetailController.DoneStation ? "check" : "blocked"
                        color: node.state_ === TaskDetailController.DoneStation ? "white" : Tokens.palette.textTertiary
                        size: node.state_ === TaskDetailController.DoneStation ? 16 : 13
                    }
                    RoundRect {
                        anchors.centerIn: parent
                        visible: node.state_ === TaskDetailController.CurrentStation
                        width: 8
                        height: 8
                        radius: 4
                        color: Tokens.palette.accent
                    }
                }
            }
        }
        Row {
            id: names
            width: parent.width
            Repeater {
                model: gate.stations
                delegate: Text {
                    id: stationName
                    required property detailStation modelData
                    // By id: a name that outlives the row for a turn reads no parent.
                    width: names.width / 3
                    horizontalAlignment: Text.AlignHCenter
                    text: stationName.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textSecondary
                }
            }
        }
    }
}
