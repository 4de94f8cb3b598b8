pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the space list until its own part lands: the user's spaces
// (picking one makes it current) and the sign-out entry.
StandInPage {
    id: page
    objectName: "OrvaneListPage"
    property QtObject spaces: null
    property string userName: ""
    signal spaceSelected(string orvaneId)
    signal logout()
    pushed: false
    title: "我的"
    subtitle: userName
    Repeater {
        model: page.spaces
        delegate: StandInAction {
            required property string orvaneId
            required property string name
            required property bool current
            width: page.width - 48
            text: name
            selected: current
            onActivated: page.spaceSelected(orvaneId)
        }
    }
    StandInAction {
        objectName: "logout-row"
        width: page.width - 48
        text: "退出登录"
        destructive: true
        onActivated: page.logout()
    }
}
