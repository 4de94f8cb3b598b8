pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// 个人访问令牌, pushed from the privacy and security page under the route
// "personal-tokens": the tokens, a new one, revoking one.
Item {
    id: root
    objectName: "PersonalTokensPage"
    PersonalTokensHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        PersonalTokensPageBody {
            controller: handle.controller
        }
    }
}
