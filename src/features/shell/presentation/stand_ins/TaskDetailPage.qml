pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the page of the same name until its own part lands.
StandInPage {
    id: page
    objectName: "TaskDetailPage"
    property string taskId: ""
    title: "任务详情"
    subtitle: taskId
}
