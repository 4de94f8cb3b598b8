pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// 系统权限检查: where the application runs from and the system permissions
// it relies on, opened under "macos-setup-guide" after a launch (with a
// status and the "开始使用" button) and from the personal hub (with neither).
Item {
    id: root
    objectName: "MacOsSetupGuidePage"
    property macOsSetupInitialStatus initialStatus
    property bool showStartButton: false

    MacOsSetupGuideHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        MacOsSetupGuidePageBody {
            controller: handle.controller
            initialStatus: root.initialStatus
            showStartButton: root.showStartButton
        }
    }
}
