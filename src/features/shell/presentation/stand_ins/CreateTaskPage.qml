pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the page of the same name until its own part lands.
StandInPage {
    id: page
    objectName: "CreateTaskPage"
    property string orvaneId: ""
    property string orvaneName: ""
    title: "发布任务"
    subtitle: orvaneName
}
