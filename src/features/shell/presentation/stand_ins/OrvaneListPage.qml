import QtQuick
import Orvane.Design
import Orvane.Widgets

// Stands in for the space list until its own part lands: the user's spaces
// (picking one makes it current) and the sign-out entry.
StandInPage {
    id: page
    objectName: "OrvaneListPage"
    property var spaces: null
    property string userName: ""
    signal spaceSelected(string orvaneId)
    signal logout()
    title: "我的"
    subtitle: userName
    GroupedSection {
        width: parent.width
        header: "我的岚驿"
        Repeater {
            model: page.spaces
            delegate: GroupedRow {
                required property string orvaneId
                required property string name
                required property bool current
                width: parent ? parent.width : 0
                title: name
                value: current ? "当前" : ""
                tapAction: function () { page.spaceSelected(orvaneId) }
            }
        }
    }
    GroupedSection {
        width: parent.width
        GroupedRow {
            objectName: "logout-row"
            width: parent ? parent.width : 0
            title: "退出登录"
            destructive: true
            tapAction: function () { page.logout() }
        }
    }
}
