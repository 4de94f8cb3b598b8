pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the blueprint library until its own part lands; without a
// space its empty state leads to the 我的 tab.
StandInPage {
    id: page
    objectName: "BlueprintLibraryPage"
    property string spaceName: ""
    property bool hasSpace: false
    signal goToSpaces()
    pushed: false
    title: "蓝图"
    subtitle: hasSpace ? spaceName : "还没有选择岚驿"
    StandInAction {
        objectName: "blueprints-go-to-spaces"
        visible: !page.hasSpace
        text: "前往我的"
        onActivated: page.goToSpaces()
    }
}
