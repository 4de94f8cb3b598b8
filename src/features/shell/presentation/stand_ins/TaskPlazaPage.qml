pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the task plaza until its own part lands: the current space
// and the way to pick one.
StandInPage {
    id: page
    objectName: "TaskPlazaPage"
    property string spaceName: ""
    property bool hasSpace: false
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
}
