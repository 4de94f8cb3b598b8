pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// 账号与资料, opened under "account-profile".
Item {
    id: root
    objectName: "AccountProfilePage"
    readonly property AccountProfileController controller: handle.controller

    AccountProfileHandle {
        id: handle
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        AccountProfilePageBody {
            controller: handle.controller
        }
    }
}
