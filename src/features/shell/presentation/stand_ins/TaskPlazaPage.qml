pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell

// Stands in for the task plaza until its own part lands: the current
// space's tasks (a tap opens one in the tab's detail pane) and, without a
// space, the way to pick one.
StandInPage {
    id: page
    objectName: "TaskPlazaPage"
    property string spaceName: ""
    property bool hasSpace: false
    property QtObject rows: null
    signal openTask(string taskId)
    signal goToSpaces()
    signal publish()
    pushed: false
    title: "任务"
    subtitle: hasSpace ? spaceName : "还没有选择岚驿"
    StandInAction {
        visible: !page.hasSpace
        text: "前往我的"
        onActivated: page.goToSpaces()
    }
    Repeater {
        model: page.rows
        delegate: SplitSelectionFrame {
            id: row
            required property string taskId
            required property string title
            required property string status
            objectName: "plaza-task-" + taskId
            width: page.width - 48
            height: 52
            selectionKey: "task:" + taskId
            radius: 12
            StandInAction {
                anchors.fill: parent
                text: row.title + " · " + row.status
                onActivated: page.openTask(row.taskId)
            }
        }
    }
}
